#pragma once
// Splits an old and a new list of records into what to add, update and delete.
// Matching is by isEsit, or by an alternative test when one is given; the first
// match in list order wins.

#include <functional>
#include <memory>
#include <vector>

#include "core/Esitlenebilir.h"
#include "io/veritabani/EntityTemel.h"

template <typename T>
class ListeKiyaslama {
public:
    using Ptr = std::shared_ptr<T>;
    using Alternatif = std::function<bool(const T&, const T&)>;

    ListeKiyaslama(const std::vector<Ptr>& mevcutlar, const std::vector<Ptr>& yeniler, Alternatif isEsitAltarnatif = {}) {
        auto esit = [&](const T& a, const T& b) {
            if (a.isEsit(b)) return true;
            return isEsitAltarnatif && isEsitAltarnatif(a, b);
        };
        for (const Ptr& x : mevcutlar) {
            Ptr bulunan;
            for (const Ptr& y : yeniler)
                if (esit(*y, *x)) {
                    bulunan = y;
                    break;
                }
            if (!bulunan) {
                silinecekler.push_back(x);
                continue;
            }
            if constexpr (std::is_base_of_v<EntityTemel, T>) bulunan->hivKey = x->hivKey;
            guncellenecekler.push_back(bulunan);
        }
        for (const Ptr& y : yeniler) {
            bool var = false;
            for (const Ptr& x : mevcutlar)
                if (esit(*x, *y)) {
                    var = true;
                    break;
                }
            if (!var) eklenecekler.push_back(y);
        }
    }

    std::vector<Ptr> eklenecekler;
    std::vector<Ptr> guncellenecekler;
    std::vector<Ptr> silinecekler;
};
