#pragma once
// Memory for the records that one opening of a box reads: carved from blocks
// in file order, so that an opening of many records makes no heap allocation
// per record. Each block counts the records that live in it and goes back to
// the heap with the last of them, on whatever thread that record dies; a box
// can close before its records do.

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

namespace kayitblok {

class Blok {
public:
    static constexpr std::size_t kBoy = std::size_t(64) << 10;

    static Blok* yeni() {
        Blok* b = new (::operator new(kBoy)) Blok;
        _sayi.fetch_add(1, std::memory_order_relaxed);
        return b;
    }
    // Tests: the blocks not yet given back.
    static int testIcinCanli() { return _sayi.load(std::memory_order_acquire); }

    std::size_t kalan() const { return kBoy - _dolu; }
    // The caller has checked `kalan`.
    void* al(std::size_t n) {
        n = (n + kHiza - 1) / kHiza * kHiza;
        if (n > kBoy - _dolu) throw std::bad_alloc();
        void* p = reinterpret_cast<char*>(this) + _dolu;
        _dolu += n;
        ++_verilen;
        return p;
    }
    void birak() noexcept {
        if (_canli.fetch_sub(1, std::memory_order_acq_rel) == 1) _sil();
    }
    // No more records from it: only the records given out keep it.
    void kapat() noexcept {
        if (_canli.fetch_sub(kTutma - _verilen, std::memory_order_acq_rel) == kTutma - _verilen) _sil();
    }

private:
    static constexpr std::size_t kHiza = alignof(std::max_align_t);
    // While the block is being filled it holds itself with a count no number of
    // records can reach, so records freed meanwhile never empty it.
    static constexpr long kTutma = long(1) << 40;
    Blok() = default;
    void _sil() noexcept {
        _sayi.fetch_sub(1, std::memory_order_release);
        this->~Blok();
        ::operator delete(this);
    }

    static inline std::atomic<int> _sayi{0};
    std::atomic<long> _canli{kTutma};
    long _verilen = 0;
    std::size_t _dolu = (sizeof(Blok) + kHiza - 1) / kHiza * kHiza;
};

// A record's memory, with its shared count, from one block. The count keeps a
// copy of this to give the memory back.
template <typename T>
struct Ayirici {
    using value_type = T;
    Blok* blok;
    explicit Ayirici(Blok* b) noexcept : blok(b) {}
    template <typename U>
    Ayirici(const Ayirici<U>& o) noexcept : blok(o.blok) {}
    T* allocate(std::size_t n) { return static_cast<T*>(blok->al(n * sizeof(T))); }
    void deallocate(T*, std::size_t) noexcept { blok->birak(); }
    template <typename U>
    bool operator==(const Ayirici<U>& o) const noexcept { return blok == o.blok; }
};

// The blocks of one opening, on the thread that opens. While one is alive on
// a thread, `yap` takes records from its blocks; elsewhere from the heap.
class Acilis {
public:
    Acilis() : _onceki(_etkin) { _etkin = this; }
    ~Acilis() {
        if (_blok) _blok->kapat();
        _etkin = _onceki;
    }
    Acilis(const Acilis&) = delete;
    Acilis& operator=(const Acilis&) = delete;

    template <typename T>
    static std::shared_ptr<T> yap() {
        // Room for the record and its shared count, which holds a vtable,
        // two counts and the allocator.
        constexpr std::size_t kGerek = sizeof(T) + 64;
        Acilis* a = _etkin;
        if (!a || kGerek > Blok::kBoy / 4) return std::make_shared<T>();
        if (a->_blok && a->_blok->kalan() < kGerek) {
            a->_blok->kapat();
            a->_blok = nullptr;
        }
        if (!a->_blok) a->_blok = Blok::yeni();
        return std::allocate_shared<T>(Ayirici<T>(a->_blok));
    }

private:
    static inline thread_local Acilis* _etkin = nullptr;
    Acilis* _onceki;
    Blok* _blok = nullptr;
};

}  // namespace kayitblok
