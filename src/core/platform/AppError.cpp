/*
 * Builds the program's run-time errors from a classic error number. The one-argument constructor
 * fills the description through describe, and what() hands that description to std::exception
 * callers as UTF-8. For example, AppError(6) carries the description "Überlauf".
 */
#include "core/platform/AppError.h"

#include <QByteArray>

namespace brivex {

AppError::AppError(int n) : number(n), description(describe(n)) {}

const char *AppError::what() const noexcept {
    // The returned pointer stays valid only until the next what() call on the same thread, because
    // each call overwrites this one buffer, whichever error it belongs to.
    thread_local QByteArray buf;
    buf = description.toUtf8();
    return buf.constData();
}

QString AppError::describe(int number) {
    switch (number) {
    // Number 0 stands for no error and gets a null description.
    case 0:
        return QString();
    case 5:
        return QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument");
    case 6:
        return QStringLiteral("Überlauf");
    case 7:
        return QStringLiteral("Nicht genügend Speicher");
    case 9:
        return QStringLiteral("Index außerhalb des gültigen Bereichs");
    case 11:
        return QStringLiteral("Division durch Null");
    case 13:
        return QStringLiteral("Typen unverträglich");
    case 52:
        return QStringLiteral("Dateiname oder -nummer falsch");
    case 53:
        return QStringLiteral("Datei nicht gefunden");
    case 55:
        return QStringLiteral("Datei bereits geöffnet");
    case 57:
        return QStringLiteral("Geräte-E/A-Fehler");
    case 61:
        return QStringLiteral("Datenträger voll");
    case 68:
        return QStringLiteral("Gerät nicht verfügbar");
    case 70:
        return QStringLiteral("Zugriff verweigert");
    case 71:
        return QStringLiteral("Datenträger nicht bereit");
    case 75:
        return QStringLiteral("Fehler beim Zugriff auf Pfad/Datei");
    case 76:
        return QStringLiteral("Pfad nicht gefunden");
    case 380:
        return QStringLiteral("Ungültiger Eigenschaftswert");
    case 457:
        return QStringLiteral(
            "Dieser Schlüssel ist bereits einem Element dieser Auflistung zugeordnet");
    case 482:
        return QStringLiteral("Druckerfehler");
    case 32755:
        return QStringLiteral("Abbrechen wurde ausgewählt.");
    // Every number not listed here gets this generic application-defined text, including the
    // program's own numbers such as 1000.
    default:
        return QStringLiteral("Anwendungs- oder objektdefinierter Fehler");
    }
}

} // namespace brivex
