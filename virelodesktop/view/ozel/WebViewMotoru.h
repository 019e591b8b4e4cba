#pragma once
// The web view's engine, set up in the page's process before its application object.
// On a board the program runs as root, where the engine cannot use its sandbox
// and would end the whole process at the first page; there it runs without, and
// the web view screen seals the page in instead. Any other user keeps it.

#include <sys/types.h>

namespace WebViewMotoru {

// Whether the engine runs without its sandbox for this effective user.
bool isKumSandigiKapali(uid_t kullanici);

// Decides for the running user and starts the engine's set-up: before the
// application object exists.
void hazirla();

}  // namespace WebViewMotoru
