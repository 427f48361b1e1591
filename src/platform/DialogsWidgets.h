#pragma once
// The widgets behind core/platform/Dialogs.h: message and input boxes, the beep
// and the file dialogs, installed once at start.

namespace brivex::dlg {

void installWidgetPresenter();

} // namespace brivex::dlg
