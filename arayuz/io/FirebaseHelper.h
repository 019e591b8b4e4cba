#pragma once

class FirebaseHelper {
public:
    // Uncaught errors are neither collected nor reported on the desktop.
    static void hatalariDinlemeyeBasla() {}
};
