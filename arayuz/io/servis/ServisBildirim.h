#pragma once
// The notices of the service layer go through here to the app's notice kit, so
// that one place knows the kit and the tests can hear what was shown.

#include <QString>
#include <functional>

class ServisBildirim {
public:
    enum class Tur { uyari, hata, olumlu };

    static void uyari(const QString& metin) { _goster(Tur::uyari, metin); }
    static void hata(const QString& metin) { _goster(Tur::hata, metin); }
    static void olumlu(const QString& metin) { _goster(Tur::olumlu, metin); }

    // Tests: hear every notice (nullptr stops listening). The notice is shown as well.
    static void testIcinDinle(std::function<void(Tur, const QString&)> dinleyici);

private:
    static void _goster(Tur tur, const QString& metin);
};
