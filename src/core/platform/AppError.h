#pragma once
// Run-time errors of the program: the classic error numbers with a German
// description, as a German run time would show them.
#include <QString>
#include <exception>

namespace brivex {

struct AppError : std::exception {
    int number = 0;
    QString description;

    AppError() = default;
    AppError(int n, QString d) : number(n), description(std::move(d)) {}
    // The error with its standard German description.
    explicit AppError(int n);

    const char *what() const noexcept override;

    static QString describe(int number);
};

// Well-known numbers.
namespace err {
constexpr int InvalidArgument = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int IndexOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int DiskFull = 61;
constexpr int PermissionDenied = 70;
constexpr int PathNotFound = 76;
constexpr int DuplicateKey = 457;
constexpr int PrinterError = 482;
constexpr int DialogCancelled = 32755;
} // namespace err

} // namespace brivex
