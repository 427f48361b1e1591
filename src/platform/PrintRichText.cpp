#include "platform/PrintRichText.h"

#include "core/foundation/ErrorHandling.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "platform/PlainFormat.h"
#include "platform/Printer.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <cmath>
#include <memory>

namespace brivex {

namespace {

std::function<void(int)> g_pageHook;
int g_lastPages = 0;

constexpr int kDeviceError = 57; // the printer failed during the job
constexpr int kPathError = 75;   // the PDF file cannot be written
const QString kTitle = QStringLiteral("Brivex Print Control");

// The font as the printer draws it: point sizes, so it scales to the device.
QFont printerFont(const QFont &f) {
    QFont out(f);
    if (out.pointSizeF() <= 0 && out.pixelSize() > 0)
        out.setPointSizeF(out.pixelSize() * 72.0 / 96.0);
    return out;
}

// One page's frame around the body, everything in printer pixels.
struct Frame {
    double twip = 1; // printer pixels per twip
    double m = 0;    // margin
    double W = 0, H = 0;
    double headerBase = 0; // baseline of the header text
    double headerRule = 0;
    QRectF body;
    double footerRule = 0;
    double footerTop = 0;
    double ascent = 0;
};

Frame computeFrame(QPrinter &printer, int margin, const QFont &font) {
    Frame f;
    f.twip = printer.resolution() / 1440.0;
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    // Work in twips, as the layout is given, and round where it rounds.
    const double Wt = area.width() / f.twip;
    const double Ht = area.height() / f.twip;
    const double m = margin;
    const QFontMetricsF fm(font, &printer);
    const double lineT = fm.height() / f.twip; // header and footer line height in their own font
    const double bodyTop = std::round(m + lineT);
    const double bodyBottom = std::round(Ht - (lineT + m));
    const double yF = Ht - (lineT + m);
    const double yP = std::round(yF + 8.0 / f.twip);

    f.m = m * f.twip;
    f.W = area.width();
    f.H = area.height();
    f.ascent = fm.ascent();
    f.headerBase = f.m + fm.ascent();
    f.headerRule = (m + lineT) * f.twip;
    f.body =
        QRectF(QPointF(f.m, bodyTop * f.twip), QPointF((Wt - m) * f.twip, bodyBottom * f.twip));
    f.footerRule = yF * f.twip;
    f.footerTop = yP * f.twip;
    return f;
}

void drawFrame(QPainter &p, const Frame &f, const QFont &font, const QString &header,
               const QString &footer, int page) {
    p.setFont(font);
    p.setPen(QPen(Qt::black, 0));
    p.drawText(QPointF(f.m, f.headerBase), header);
    p.drawLine(QPointF(f.m, f.headerRule), QPointF(f.W - f.m, f.headerRule));

    p.setFont(font);
    p.drawLine(QPointF(f.m, f.footerRule), QPointF(f.W - f.m, f.footerRule));
    const QString number = QStringLiteral("Seite: ") + QString::number(page);
    const QFontMetricsF fm(font, p.device());
    const double x = f.W - f.m - fm.horizontalAdvance(number);
    p.drawText(QPointF(x, f.footerTop + f.ascent), number);
    p.drawText(QPointF(f.m, f.footerTop + f.ascent), footer);
}

void drawBody(QPainter &p, QTextDocument &doc, const QRectF &body, int pageIndex) {
    p.save();
    p.translate(body.topLeft());
    p.setClipRect(QRectF(QPointF(0, 0), body.size()));
    const QRectF view(0, pageIndex * body.height(), body.width(), body.height());
    p.translate(0, -view.top());
    QAbstractTextDocumentLayout::PaintContext ctx;
    // Only the lines of this page: the layout moves a line that would cross
    // the page's bottom to the next page, so a line that merely touches the
    // page's edges belongs to the neighbouring page and is left out here (a
    // clipped line would still put its text into the printout's text).
    ctx.clip = view.adjusted(0, 1, 0, -1);
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

void report(const AppError &e) {
    const QString text = e.number == err::PrinterError
                             ? QStringLiteral("Fehler: Kein Drucker installiert!")
                             : QStringLiteral("Fehler: ") + QString::number(e.number) +
                                   QStringLiteral(". ") + e.description;
    dlg::MsgBox(text, dlg::OkOnly, kTitle);
}

} // namespace

void PrintRichText(const QTextDocument &document, int margin, const QString &header,
                   const QString &footer, const QFont &fontArg) {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    QString pdfFile;
    g_lastPages = 0;
    try {
        if (margin > 32767 || margin < -32768)
            throw AppError(err::Overflow);
        if (margin < 0)
            throw AppError(err::InvalidArgument);
        printer = Printer::open(header.isEmpty() ? QStringLiteral("Brivex") : header);
        if (printer->outputFormat() == QPrinter::PdfFormat)
            pdfFile = printer->outputFileName();
        const QFont font = printerFont(fontArg);
        const Frame frame = computeFrame(*printer, margin, font);
        // No room for the body between the rules: nothing could ever be printed.
        if (frame.body.height() < 1 || frame.body.width() < 1)
            throw AppError(err::InvalidArgument);

        // Lay out a copy of the document for the printer, page by page; the
        // box on screen keeps its own layout.
        std::unique_ptr<QTextDocument> doc(document.clone());
        doc->documentLayout()->setPaintDevice(printer.get());
        doc->setDocumentMargin(0);
        doc->setPageSize(frame.body.size());
        // A line or picture taller than the body stays on a page of its own
        // (clipped), so the page count is always finite.
        const int pages = std::max(1, doc->pageCount());

        const int copies =
            printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
        if (!painter.begin(printer.get()))
            throw AppError(pdfFile.isEmpty() ? err::PrinterError : kPathError);
        bool first = true;
        for (int c = 0; c < copies; ++c) {
            for (int i = 0; i < pages; ++i) {
                if (!first && !printer->newPage())
                    throw AppError(kDeviceError);
                first = false;
                if (g_pageHook)
                    g_pageHook(i + 1);
                drawFrame(painter, frame, font, header, footer, i + 1);
                drawBody(painter, *doc, frame.body, i);
            }
        }
        if (!painter.end() || printer->printerState() == QPrinter::Error)
            throw AppError(kDeviceError);
        g_lastPages = pages * copies;
    } catch (...) {
        const AppError e = toAppError(std::current_exception());
        if (painter.isActive()) {
            // Never leave a job open: cancel it where the printer can, end it otherwise.
            printer->abort();
            painter.end();
        }
        if (!pdfFile.isEmpty())
            QFile::remove(pdfFile);
        report(e);
    }
}

void SetPlainPrintFormat(QTextDocument &document, double points) {
    QTextCursor c(&document);
    c.select(QTextCursor::Document);
    c.setCharFormat(plainArialFormat(points));
}

namespace printtest {
void setPageHook(std::function<void(int)> hook) { g_pageHook = std::move(hook); }
int lastPageCount() { return g_lastPages; }
} // namespace printtest

} // namespace brivex
