/*
 * Looks for a window manager by reading one property of the X root window; windows on other video
 * drivers, and builds without ENGINE_WITH_X11, get true with no query.
 */
#include "engine/platform/WindowManagerCheck.h"

#include <SDL2/SDL_syswm.h>

#ifdef ENGINE_WITH_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

bool hasWindowManager(SDL_Window* window) {
#ifdef ENGINE_WITH_X11
    SDL_SysWMinfo info;
    // SDL reads the version first and refuses to fill a struct whose version is not set.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        // The window managers that handle fullscreen requests (EWMH) name their check window here.
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        // With True as its last argument XInternAtom only looks the name up, so None means no
        // client has ever used it on this server.
        if (check == None) {
            return false;
        }
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                              XA_WINDOW, &type, &format, &count, &after, &data);
        // A property that does not exist still gives Success, with type None and count 0, so the
        // type and count are tested too.
        const bool announced = status == Success && type == XA_WINDOW && count == 1;
        if (data) {
            XFree(data);
        }
        return announced;
    }
#else
    (void)window;
#endif
    return true;
}

} // namespace engine
