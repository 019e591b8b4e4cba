#pragma once
// The ordered index of a box: a map from key to entry. Each entry lives in a
// node of its own that never moves, so a pointer to it holds until it is
// erased; short sorted leaves of node pointers keep the nodes in key order.
// A box file mostly holds its keys in rising order, so while a box opens each
// entry goes at the end of the last leaf: one comparison, no rebalancing.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "io/veritabani/DugumHavuzu.h"

template <typename K, typename V>
class SiraliDizin {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;

private:
    static constexpr int kYaprak = 128;
    struct Yaprak {
        int n = 0;
        value_type* d[kYaprak];
    };
    // A place in the index: leaf y, slot i; y == leaves is the end.
    struct Yer {
        std::size_t y;
        int i;
    };

    template <bool Sabit>
    class Yineleyici {
        using Dizin = std::conditional_t<Sabit, const SiraliDizin, SiraliDizin>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SiraliDizin::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Sabit, const value_type*, value_type*>;
        using reference = std::conditional_t<Sabit, const value_type&, value_type&>;

        Yineleyici() = default;
        Yineleyici(Dizin* d, std::size_t y, int i) : _d(d), _y(y), _i(i) {}
        template <bool S = Sabit, typename = std::enable_if_t<S>>
        Yineleyici(const Yineleyici<false>& o) : _d(o._d), _y(o._y), _i(o._i) {}

        reference operator*() const { return *_d->_yapraklar[_y]->d[_i]; }
        pointer operator->() const { return _d->_yapraklar[_y]->d[_i]; }
        Yineleyici& operator++() {
            if (++_i == _d->_yapraklar[_y]->n) {
                ++_y;
                _i = 0;
            }
            return *this;
        }
        Yineleyici operator++(int) {
            Yineleyici e = *this;
            ++*this;
            return e;
        }
        bool operator==(const Yineleyici& o) const { return _y == o._y && _i == o._i; }

    private:
        friend class SiraliDizin;
        friend class Yineleyici<true>;
        Dizin* _d = nullptr;
        std::size_t _y = 0;
        int _i = 0;
    };

public:
    using iterator = Yineleyici<false>;
    using const_iterator = Yineleyici<true>;

    SiraliDizin() = default;
    SiraliDizin(const SiraliDizin&) = delete;
    SiraliDizin& operator=(const SiraliDizin&) = delete;
    ~SiraliDizin() { clear(); }

    std::size_t size() const { return _boy; }
    bool empty() const { return _boy == 0; }

    iterator begin() { return {this, 0, 0}; }
    iterator end() { return {this, _yapraklar.size(), 0}; }
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, _yapraklar.size(), 0}; }

    iterator find(const K& k) { return _bul<iterator>(this, k); }
    const_iterator find(const K& k) const { return _bul<const_iterator>(this, k); }
    std::size_t count(const K& k) const { return find(k) == end() ? 0 : 1; }

    // As the standard map's: the arguments are used only when the key is new.
    template <typename KK, typename... Args>
    std::pair<iterator, bool> try_emplace(KK&& k, Args&&... args) {
        Yer yer;
        if (!_yapraklar.empty() && _sonAnahtar() < k) {
            yer = {_yapraklar.size() - 1, _yapraklar.back()->n};
        } else {
            yer = _ekYeri(k);
            if (_tutar(yer, k)) return {iterator(this, yer.y, yer.i), false};
        }
        value_type* dugum = static_cast<value_type*>(_dugumler.al(sizeof(value_type)));
        try {
            new (dugum) value_type(std::piecewise_construct, std::forward_as_tuple(std::forward<KK>(k)),
                                   std::forward_as_tuple(std::forward<Args>(args)...));
        } catch (...) {
            _dugumler.birak(dugum, sizeof(value_type));
            throw;
        }
        try {
            yer = _yerlestir(yer, dugum);
        } catch (...) {
            _dugumuSil(dugum);
            throw;
        }
        return {iterator(this, yer.y, yer.i), true};
    }

    V& operator[](const K& k) { return try_emplace(k).first->second; }

    void erase(const_iterator it) { _sil({it._y, it._i}); }
    std::size_t erase(const K& k) {
        const_iterator it = find(k);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }

    void clear() noexcept {
        for (Yaprak* y : _yapraklar) {
            for (int i = 0; i < y->n; ++i) _dugumuSil(y->d[i]);
            delete y;
        }
        _yapraklar.clear();
        _boy = 0;
    }

    std::size_t testIcinYaprakSayisi() const { return _yapraklar.size(); }

private:
    // The place `_ekYeri` gave for k holds k itself.
    template <typename KK>
    bool _tutar(Yer yer, const KK& k) const {
        return yer.y < _yapraklar.size() && yer.i < _yapraklar[yer.y]->n && !(k < _yapraklar[yer.y]->d[yer.i]->first);
    }
    const K& _sonAnahtar() const {
        const Yaprak* y = _yapraklar.back();
        return y->d[y->n - 1]->first;
    }

    // Where k is, or would go: the first slot whose key is not less than k, in
    // the last leaf whose first key is not greater than k. Past a leaf's last
    // slot when k goes after it; leaf 0 when k goes before every key.
    template <typename KK>
    Yer _ekYeri(const KK& k) const {
        if (_yapraklar.empty()) return {0, 0};
        std::size_t alt = 1, ust = _yapraklar.size();
        while (alt < ust) {
            const std::size_t orta = alt + (ust - alt) / 2;
            if (k < _yapraklar[orta]->d[0]->first) ust = orta;
            else alt = orta + 1;
        }
        const Yaprak* y = _yapraklar[alt - 1];
        const auto* p = std::lower_bound(y->d, y->d + y->n, k, [](const value_type* a, const KK& b) { return a->first < b; });
        return {alt - 1, int(p - y->d)};
    }

    template <typename It, typename D>
    static It _bul(D* d, const K& k) {
        const Yer yer = d->_ekYeri(k);
        if (d->_tutar(yer, k)) return It(d, yer.y, yer.i);
        return d->end();
    }

    // Puts the node at the place, splitting a full leaf; returns where it went.
    Yer _yerlestir(Yer yer, value_type* dugum) {
        if (_yapraklar.empty()) {
            _yapraklar.reserve(1);
            _yapraklar.push_back(new Yaprak);
        }
        Yaprak* y = _yapraklar[yer.y];
        if (y->n == kYaprak) {
            _yapraklar.reserve(_yapraklar.size() + 1);
            Yaprak* yeni = new Yaprak;
            _yapraklar.insert(_yapraklar.begin() + std::ptrdiff_t(yer.y) + 1, yeni);
            if (yer.y + 2 == _yapraklar.size() && yer.i == kYaprak) {
                // Keys in rising order: the full leaf stays full and a new one starts.
                ++yer.y;
                yer.i = 0;
                y = yeni;
            } else {
                constexpr int yari = kYaprak / 2;
                std::memcpy(yeni->d, y->d + yari, sizeof(value_type*) * (kYaprak - yari));
                yeni->n = kYaprak - yari;
                y->n = yari;
                if (yer.i > yari) {
                    ++yer.y;
                    yer.i -= yari;
                    y = yeni;
                }
            }
        }
        std::memmove(y->d + yer.i + 1, y->d + yer.i, sizeof(value_type*) * std::size_t(y->n - yer.i));
        y->d[yer.i] = dugum;
        ++y->n;
        ++_boy;
        return yer;
    }

    void _sil(Yer yer) noexcept {
        Yaprak* y = _yapraklar[yer.y];
        value_type* dugum = y->d[yer.i];
        std::memmove(y->d + yer.i, y->d + yer.i + 1, sizeof(value_type*) * std::size_t(y->n - yer.i - 1));
        --y->n;
        --_boy;
        _dugumuSil(dugum);
        if (y->n == 0) {
            delete y;
            _yapraklar.erase(_yapraklar.begin() + std::ptrdiff_t(yer.y));
            return;
        }
        // A leaf that grew thin joins a neighbour, so that many erasures leave few, fuller leaves.
        if (y->n >= kYaprak / 4) return;
        if (yer.y + 1 < _yapraklar.size() && y->n + _yapraklar[yer.y + 1]->n <= kYaprak / 2) _birlestir(yer.y);
        else if (yer.y > 0 && y->n + _yapraklar[yer.y - 1]->n <= kYaprak / 2) _birlestir(yer.y - 1);
    }

    // Leaf y takes the nodes of leaf y + 1, which goes.
    void _birlestir(std::size_t y) noexcept {
        Yaprak* sol = _yapraklar[y];
        Yaprak* sag = _yapraklar[y + 1];
        std::memcpy(sol->d + sol->n, sag->d, sizeof(value_type*) * std::size_t(sag->n));
        sol->n += sag->n;
        delete sag;
        _yapraklar.erase(_yapraklar.begin() + std::ptrdiff_t(y) + 1);
    }

    void _dugumuSil(value_type* dugum) noexcept {
        dugum->~value_type();
        _dugumler.birak(dugum, sizeof(value_type));
    }

    DugumHavuzu _dugumler;  // before the leaves, which point into it
    std::vector<Yaprak*> _yapraklar;  // none empty
    std::size_t _boy = 0;
};
