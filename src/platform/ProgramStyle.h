#pragma once
// The program's widget style: the platform's default style, with the
// pictures that every menu bar asks for when it is made (the arrow of its
// extension button) taken from the icon cache. Qt reads those pictures from
// files, and reading a picture from a file has Qt load every picture-format
// plugin (SVG, JPEG, GIF, ICO) first: with the cache none of them is loaded
// at start. Everything else is the default style's.
#include <QProxyStyle>

namespace brivex {

class ProgramStyle : public QProxyStyle {
  public:
    // The default style of the platform (as QApplication would pick it).
    ProgramStyle();

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace brivex
