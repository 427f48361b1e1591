// RTF reader (first cut: replaced by the full reader).
#include "platform/Rtf.h"

namespace brivex::rtf {

Document read(const QByteArray &)
{
    Document d;
    d.paragraphs.append(Paragraph());
    return d;
}

} // namespace brivex::rtf
