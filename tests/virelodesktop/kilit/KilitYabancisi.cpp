// Programs of other people on the board's display, as the lock tests need
// them; each says "HAZIR 0x<window>" on a line once it is in place.
//
//   kilit-yabancisi menu             an override-redirect menu that holds the
//                                    keyboard and the pointer as a panel's
//                                    applications menu does; it ignores every
//                                    key (Escape too) and click, and closes
//                                    only when its window is taken away
//   kilit-yabancisi ustte-or         an override-redirect window over the
//                                    whole screen, raised every 100 ms and
//                                    mapped again whenever it is unmapped
//   kilit-yabancisi ustte-yonetilen  a managed full-screen "above" window,
//                                    raised and activated every 100 ms as a
//                                    toolkit's raise() and activateWindow() do,
//                                    and shown again whenever it is hidden

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* ad) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(ad)), ad), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

void hazir(xcb_window_t w) {
    printf("HAZIR 0x%x\n", w);
    fflush(stdout);
}

// Both grabs on the menu's own window, tried again for a while: the window
// must be viewable first, and a grab another client holds may end.
bool tut(xcb_connection_t* c, xcb_window_t w) {
    for (int i = 0; i < 200; ++i) {
        auto* k = xcb_grab_keyboard_reply(
            c, xcb_grab_keyboard(c, 1, w, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        auto* f = xcb_grab_pointer_reply(
            c,
            xcb_grab_pointer(c, 1, w,
                             XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr);
        const bool oldu = k && f && k->status == XCB_GRAB_STATUS_SUCCESS && f->status == XCB_GRAB_STATUS_SUCCESS;
        free(k);
        free(f);
        if (oldu) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kip = argc > 1 ? argv[1] : "";
    if (kip != "menu" && kip != "ustte-or" && kip != "ustte-yonetilen") {
        fprintf(stderr, "usage: %s menu|ustte-or|ustte-yonetilen\n", argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    xcb_screen_t* ekran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const bool menu = kip == "menu", yonetilen = kip == "ustte-yonetilen";
    const int16_t x = menu ? 400 : 0, y = menu ? 200 : 0;
    const uint16_t w = menu ? 320 : ekran->width_in_pixels, h = menu ? 420 : ekran->height_in_pixels;

    const xcb_window_t p = xcb_generate_id(c);
    const uint32_t deger[] = {menu ? 0x3060c0u : 0xc000c0u, yonetilen ? 0u : 1u,
                              XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS |
                                  XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, p, ekran->root, x, y, w, h, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      ekran->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, deger);
    const std::string ad = "kilit-yabancisi " + kip;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, p, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(ad.size()),
                        ad.data());
    const char sinif[] = "kilit-yabancisi\0KilitYabancisi";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, p, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof(sinif), sinif);
    if (yonetilen) {
        // Read by the window manager when it takes the window.
        const xcb_atom_t durum[] = {atom(c, "_NET_WM_STATE_FULLSCREEN"), atom(c, "_NET_WM_STATE_ABOVE")};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, p, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, durum);
        const xcb_atom_t tur = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, p, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &tur);
    }
    xcb_map_window(c, p);
    xcb_flush(c);

    const xcb_atom_t etkin = atom(c, "_NET_ACTIVE_WINDOW");
    bool haritali = false, soylendi = false;
    auto ustte = std::chrono::steady_clock::now();
    pollfd pf{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const uint8_t tur = e->response_type & 0x7f;
            if (tur == XCB_MAP_NOTIFY && reinterpret_cast<xcb_map_notify_event_t*>(e)->window == p) {
                haritali = true;
                if (menu && !soylendi) {
                    if (!tut(c, p)) {
                        fprintf(stderr, "the menu could not take the keyboard and the pointer\n");
                        return 1;
                    }
                }
                if (!soylendi) hazir(p);
                soylendi = true;
            } else if (tur == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == p) {
                haritali = false;
                // A menu whose window is gone has closed.
                if (menu) {
                    printf("KAPANDI\n");
                    fflush(stdout);
                    return 0;
                }
            } else if (tur == XCB_DESTROY_NOTIFY) {
                return 0;
            }
            free(e);
        }
        if (xcb_connection_has_error(c)) return 0;
        const auto simdi = std::chrono::steady_clock::now();
        if (!menu && simdi - ustte >= std::chrono::milliseconds(100)) {
            ustte = simdi;
            if (!haritali && soylendi) xcb_map_window(c, p);
            const uint32_t yigin[] = {XCB_STACK_MODE_ABOVE};
            xcb_configure_window(c, p, XCB_CONFIG_WINDOW_STACK_MODE, yigin);
            if (yonetilen) {
                xcb_client_message_event_t ev{};
                ev.response_type = XCB_CLIENT_MESSAGE;
                ev.format = 32;
                ev.window = p;
                ev.type = etkin;
                ev.data.data32[0] = 1;  // from an application
                ev.data.data32[1] = XCB_CURRENT_TIME;
                xcb_send_event(c, 0, ekran->root,
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                               reinterpret_cast<const char*>(&ev));
            }
            xcb_flush(c);
        }
        poll(&pf, 1, 20);
    }
}
