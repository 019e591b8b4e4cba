#pragma once
// Platform flags the whole program branches on. This program runs only on the
// Linux desktop, so the flags are fixed rather than detected.

class Applikasyon {
public:
    Applikasyon() = delete;

    static bool isLinux() { return (_setPlatform(), _isLinux); }
    static bool isMasaustu() { return (_setPlatform(), _isMasaustu); }
    static bool isWindows() { return (_setPlatform(), _isWindows); }
    static bool isMacos() { return (_setPlatform(), _isMacos); }
    static bool isIos() { return (_setPlatform(), _isIos); }
    static bool isAndroid() { return (_setPlatform(), _isAndroid); }
    static bool isMobil() { return (_setPlatform(), _isMobil); }
    static bool isWeb() { return (_setPlatform(), false); }

private:
    static void _setPlatform();

    static inline bool _hazir = false;
    static inline bool _isLinux = false;
    static inline bool _isMasaustu = false;
    static inline bool _isWindows = false;
    static inline bool _isMacos = false;
    static inline bool _isIos = false;
    static inline bool _isAndroid = false;
    static inline bool _isMobil = false;
};
