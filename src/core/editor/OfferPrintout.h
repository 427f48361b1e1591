#pragma once
// The offer printout as plain text: who offers, for whom, a remark, date and
// time, the quoted text and the price details. Lines end with CR LF; the
// values are aligned by the print box's default tab stops.
#include "core/pricelists/PriceList.h" // HeightWithUnit

#include <QString>

namespace brivex {

struct OfferPriceLines {
    QString fontName;   // the editor's selection font ("" when mixed)
    QString textLength; // caption of lblTextlenBox
    QString heightUnit; // HeightUnit
    QString height;     // caption of lbltexthöhe
    QString unitNet;    // lblEinzelpreisZeichen
    QString unitGross;  // lblEinzelBrutto
    QString pieces;     // text of txtStück
    QString pieceNet;   // lblStückp
    QString netAll;     // lblPreisNetto
    QString adjustment; // lblAufpreisSolo
    QString netTotal;   // lblPNettoAuf
    QString vatRate;    // lblMwstSatz
    QString vatShare;   // lblMwstAnteil
    QString grossTotal; // lblBruttoGesamt
};

struct OfferInput {
    bool withCompany = false;  // chkFPrint
    QString companyAddress;    // CompanyAddress
    QString customer;          // txtKunde
    bool withRemark = false;   // chkKPrint
    QString remark;            // txtComment
    bool withDateTime = false; // chkTD
    QString date;              // short date
    QString time;              // long time
    QString quoted;            // the text between the quotation marks
    bool withPrices = false;   // chkCalcPrint
    OfferPriceLines prices;
};

// The whole offer text, beginning with an empty line.
QString OfferPrintoutText(const OfferInput &in);

// Footer of the offer and of the formatted-text printout: "Brivex 1.4",
// plus "  -  Datei: " and the document path when the status bar's first
// panel is not empty.
QString DocumentFooter(const QString &title, const QString &panel1, const QString &documentPath);

// Header of the container printout.
QString ContainerPrintoutHeader(const QString &date, const QString &time);
// Header of the formatted-text printout.
QString FormattedTextHeader(const QString &fontName);

// Bare LF or CR line breaks become CR LF; CR LF stays.
QString withCrLf(const QString &text);

} // namespace brivex
