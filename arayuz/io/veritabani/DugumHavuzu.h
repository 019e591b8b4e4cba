#pragma once
// Memory for the nodes of one box's index: slots of one size carved from
// growing blocks and reused through a free list. Opening a box of many
// records then costs no heap allocation per entry.

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

class DugumHavuzu {
public:
    DugumHavuzu() = default;
    DugumHavuzu(const DugumHavuzu&) = delete;
    DugumHavuzu& operator=(const DugumHavuzu&) = delete;
    ~DugumHavuzu() {
        for (void* b : _bloklar) ::operator delete(b);
    }

    // The first size asked for is the pool's; any other goes to the heap.
    void* al(std::size_t boy) {
        if (_boy == 0) _boy = (std::max(boy, sizeof(Bos)) + kHiza - 1) / kHiza * kHiza;
        if (!_benim(boy)) return ::operator new(boy);
        if (_bos) {
            Bos* b = _bos;
            _bos = b->sonraki;
            return b;
        }
        if (_kalan == 0) _blokEkle();
        void* p = _siradaki;
        _siradaki += _boy;
        --_kalan;
        return p;
    }
    void birak(void* p, std::size_t boy) noexcept {
        if (!_benim(boy)) {
            ::operator delete(p);
            return;
        }
        _bos = new (p) Bos{_bos};
    }

private:
    static constexpr std::size_t kHiza = alignof(std::max_align_t);
    struct Bos {
        Bos* sonraki;
    };
    bool _benim(std::size_t boy) const { return boy <= _boy && _boy - boy < kHiza; }
    void _blokEkle() {
        // Small boxes stay small; large ones take few, large blocks.
        const std::size_t adet = std::min<std::size_t>(std::size_t(16) << std::min<std::size_t>(_bloklar.size(), 8), 4096);
        _bloklar.reserve(_bloklar.size() + 1);
        _siradaki = static_cast<char*>(::operator new(adet * _boy));
        _bloklar.push_back(_siradaki);
        _kalan = adet;
    }

    std::size_t _boy = 0;
    Bos* _bos = nullptr;
    char* _siradaki = nullptr;
    std::size_t _kalan = 0;
    std::vector<void*> _bloklar;
};
