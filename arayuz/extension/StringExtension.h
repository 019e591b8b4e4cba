#pragma once
// Text helpers for lists and titles.

#include <QString>
#include <optional>

namespace StringExtension {

// 100 characters or more: the first 100 and "...".
QString ozet(const QString& metin);
// 20 characters or more: the first 20, then "-" and the part after the first "-" when there is one.
QString kisalt(const QString& metin);
// The part between the first and the second "-" (or the end); none without a "-".
std::optional<QString> getTireSonrasi(const QString& metin);
// First character upper case, the rest lower case, without locale rules.
QString cumleninIlkHarfiniBuyut(const QString& metin);
// Groups of 4 characters joined by two blanks; shorter than 4 stays.
QString gruplandir(const QString& metin);

}  // namespace StringExtension
