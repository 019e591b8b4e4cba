#pragma once
// List helpers: sorting with a three-way comparison and joining for display.

#include <QStringList>
#include <algorithm>

namespace ListeExtension {

// Sorts in place; the comparison returns <0, 0 or >0 like a compareTo. Descending swaps
// the comparison's arguments. Equal items keep their order.
template <typename Liste, typename Karsilastir>
void sirala(Liste& liste, Karsilastir karsilastir, bool artan = true) {
    std::stable_sort(liste.begin(), liste.end(), [&](const auto& a, const auto& b) {
        return artan ? karsilastir(a, b) < 0 : karsilastir(b, a) < 0;
    });
}

// The items joined by single blanks, in reverse order when the interface reads right to left.
// A blank goes before an item only when the text built so far is not empty.
QString toDizDil(const QStringList& liste);
// The same with the direction given (for callers that already know it).
QString toDizDil(const QStringList& liste, bool rtl);

}  // namespace ListeExtension
