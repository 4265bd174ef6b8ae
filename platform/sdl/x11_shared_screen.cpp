#include "platform/sdl/x11_shared_screen.h"

#include "platform/sdl/x11_lost_display.h"

#if defined(GRINDO_HAVE_XSHM)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <string_view>
#endif

namespace grindo {

namespace platform::sdl {

#if defined(GRINDO_HAVE_XSHM)

namespace {

constexpr int kQuietMilliseconds = 100;

// Whether a segment marked for removal can still be attached by its number
// while someone holds it.
#if defined(__linux__)
constexpr bool kRemovedSegmentsAttach = true;
#else
constexpr bool kRemovedSegmentsAttach = false;
#endif

// Errors on the presenter's own connection are caught while one of its calls
// runs; any other connection's go on to the handler that was there before.
// Xlib keeps one handler for the process; only the main thread talks to X.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) {
    trapped_ = display;
    caught_ = false;
    previous_ = XSetErrorHandler(&ErrorTrap::Handle);
  }
  ~ErrorTrap() {
    XSetErrorHandler(previous_);
    trapped_ = nullptr;
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  bool caught() const { return caught_; }

 private:
  static int Handle(Display* display, XErrorEvent* error) {
    if (display == trapped_) {
      caught_ = true;
      return 0;
    }
    return previous_ != nullptr ? previous_(display, error) : 0;
  }

  static inline Display* trapped_ = nullptr;
  static inline bool caught_ = false;
  static inline XErrorHandler previous_ = nullptr;
};

// The pixels SDL's own window surface would write: SDL may give its window a
// DirectColor visual (for gamma ramps), whose values are the same.
bool IsXrgb8888(const XWindowAttributes& attributes) {
  const Visual* visual = attributes.visual;
  return visual != nullptr && (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
         visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
         visual->blue_mask == 0xFF && (attributes.depth == 24 || attributes.depth == 32);
}

// Memory is shared only with a server on this machine, reached through a
// local socket (":0", "unix:0", a socket's path): a server elsewhere has
// segments of its own, under the same numbers.
bool IsLocalDisplay(const char* name) {
  if (name == nullptr) {
    return false;
  }
  const std::string_view display(name);
  return display.starts_with(':') || display.starts_with("unix:") || display.starts_with('/');
}

}  // namespace

struct SharedScreen::Connection {
  // One buffer: its segment, the image the server reads it as, and a surface
  // over it to draw into.
  struct Buffer {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    SDL_Surface* surface = nullptr;
    bool attached = false;
    bool read = true;  // false while the server may still read it
  };

  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  int completion = 0;  // the event type that says a copy is done
  Buffer buffers[kBuffers];

  static Bool IsCompletionOf(Display* /*display*/, XEvent* event, XPointer connection) {
    const auto* self = reinterpret_cast<const Connection*>(connection);
    return event->type == self->completion ? True : False;
  }

  // Takes the server's word for every copy it has finished; true when it
  // said so for this buffer.
  bool Collect(const Buffer& wanted) {
    XEvent event;
    while (!wanted.read && XCheckIfEvent(display, &event, &Connection::IsCompletionOf,
                                         reinterpret_cast<XPointer>(this)) != 0) {
      const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
      for (Buffer& buffer : buffers) {
        if (buffer.segment.shmseg == done.shmseg) {
          buffer.read = true;
        }
      }
    }
    return wanted.read;
  }

  // Once the server has answered a round trip, it has done every copy.
  void AllRead() {
    XEvent event;
    while (XCheckIfEvent(display, &event, &Connection::IsCompletionOf,
                         reinterpret_cast<XPointer>(this)) != 0) {
    }
    for (Buffer& buffer : buffers) {
      buffer.read = true;
    }
  }

  ~Connection() {
    if (display == nullptr) {
      return;
    }
    {
      ErrorTrap trap(display);
      for (Buffer& buffer : buffers) {
        if (buffer.attached) {
          XShmDetach(display, &buffer.segment);
        }
      }
      XSync(display, False);
    }
    for (Buffer& buffer : buffers) {
      SDL_FreeSurface(buffer.surface);
      if (buffer.image != nullptr) {
        buffer.image->data = nullptr;  // the shared memory is not Xlib's to free
        XDestroyImage(buffer.image);
      }
      if (buffer.segment.shmaddr != nullptr) {
        shmdt(buffer.segment.shmaddr);
      }
    }
    if (gc != nullptr) {
      XFreeGC(display, gc);
    }
    XCloseDisplay(display);
  }

  // A segment only this user may use, attached by us and by the server. It is
  // marked for removal as soon as we hold it, before the server hears of it,
  // so that it goes with the last of us however we end, a kill in the middle
  // of the set-up too: Linux lets the server attach a removed segment by its
  // number while it is attached. Elsewhere it is marked once the server
  // holds it.
  bool Share(Buffer& buffer, const XWindowAttributes& attributes, int width, int height) {
    buffer.image = XShmCreateImage(
        display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
        &buffer.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (buffer.image == nullptr || buffer.image->bits_per_pixel != 32 ||
        buffer.image->byte_order != LSBFirst) {
      return false;
    }
    const auto bytes = static_cast<std::size_t>(buffer.image->bytes_per_line) * height;
    buffer.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (buffer.segment.shmid < 0) {
      return false;
    }
    void* address = shmat(buffer.segment.shmid, nullptr, 0);
    if (kRemovedSegmentsAttach || address == reinterpret_cast<void*>(-1)) {
      shmctl(buffer.segment.shmid, IPC_RMID, nullptr);
    }
    if (address == reinterpret_cast<void*>(-1)) {
      return false;
    }
    buffer.segment.shmaddr = static_cast<char*>(address);
    buffer.segment.readOnly = False;
    buffer.image->data = buffer.segment.shmaddr;
    bool attached = false;
    {
      ErrorTrap trap(display);
      attached = XShmAttach(display, &buffer.segment) != 0;
      XSync(display, False);
      attached = attached && !trap.caught();
    }
    if (!kRemovedSegmentsAttach) {
      shmctl(buffer.segment.shmid, IPC_RMID, nullptr);
    }
    buffer.attached = attached;
    if (!attached) {
      return false;  // a server elsewhere, or one that may not read our memory
    }
    buffer.surface =
        SDL_CreateRGBSurfaceWithFormatFrom(buffer.segment.shmaddr, width, height, 32,
                                           buffer.image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
    return buffer.surface != nullptr;
  }
};

std::unique_ptr<SharedScreen> SharedScreen::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr ||
      !IsLocalDisplay(XDisplayString(info.info.x11.display))) {
    return nullptr;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width <= 0 || height <= 0) {
    return nullptr;
  }
  auto connection = std::make_unique<Connection>();
  connection->display = XOpenDisplay(XDisplayString(info.info.x11.display));
  if (connection->display == nullptr) {
    return nullptr;
  }
  WatchConnection(connection->display);
  if (XShmQueryExtension(connection->display) == 0) {
    return nullptr;
  }
  connection->completion = XShmGetEventBase(connection->display) + ShmCompletion;
  connection->window = info.info.x11.window;
  XWindowAttributes attributes{};
  {
    ErrorTrap trap(connection->display);
    const bool known =
        XGetWindowAttributes(connection->display, connection->window, &attributes) != 0;
    if (!known || trap.caught() || !IsXrgb8888(attributes)) {
      return nullptr;
    }
    connection->gc = XCreateGC(connection->display, connection->window, 0, nullptr);
    XSync(connection->display, False);
    if (trap.caught()) {
      connection->gc = nullptr;
      return nullptr;
    }
  }
  for (Connection::Buffer& buffer : connection->buffers) {
    if (!connection->Share(buffer, attributes, width, height)) {
      return nullptr;
    }
  }
  return std::unique_ptr<SharedScreen>(new SharedScreen(std::move(connection), width, height));
}

SDL_Surface* SharedScreen::Buffer(int index) const {
  return connection_->buffers[index].surface;
}

bool SharedScreen::WaitUntilFree(int index) {
  Display* display = connection_->display;
  ErrorTrap trap(display);
  const Connection::Buffer& buffer = connection_->buffers[index];
  pollfd answer{ConnectionNumber(display), POLLIN, 0};
  while (!connection_->Collect(buffer) && !trap.caught()) {
    // Nothing heard for a long while (a copy that failed says nothing):
    // one round trip settles every copy.
    if (poll(&answer, 1, kQuietMilliseconds) <= 0) {
      XSync(display, False);
      connection_->AllRead();
    }
  }
  return !trap.caught();
}

bool SharedScreen::WaitUntilShown() {
  ErrorTrap trap(connection_->display);
  XSync(connection_->display, False);
  connection_->AllRead();
  return !trap.caught();
}

bool SharedScreen::Show(int index, const SDL_Rect* rects, int count) {
  ErrorTrap trap(connection_->display);
  Connection::Buffer& buffer = connection_->buffers[index];
  bool sent = true;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& rect = rects[i];
    // The server tells when it has read the last rectangle, and so all.
    const Bool tell = i + 1 == count ? True : False;
    sent = sent &&
           XShmPutImage(connection_->display, connection_->window, connection_->gc, buffer.image,
                        rect.x, rect.y, rect.x, rect.y, static_cast<unsigned>(rect.w),
                        static_cast<unsigned>(rect.h), tell) != 0;
  }
  buffer.read = buffer.read && count == 0;
  XFlush(connection_->display);
  return sent && !trap.caught();
}

#else  // no X11 shared memory in this build: every window uses its SDL surface

struct SharedScreen::Connection {};

std::unique_ptr<SharedScreen> SharedScreen::Open(SDL_Window* /*window*/) {
  return nullptr;
}

SDL_Surface* SharedScreen::Buffer(int /*index*/) const {
  return nullptr;
}

bool SharedScreen::WaitUntilFree(int /*index*/) {
  return false;
}

bool SharedScreen::WaitUntilShown() {
  return false;
}

bool SharedScreen::Show(int /*index*/, const SDL_Rect* /*rects*/, int /*count*/) {
  return false;
}

#endif

SharedScreen::SharedScreen(std::unique_ptr<Connection> connection, int width, int height)
    : connection_(std::move(connection)), width_(width), height_(height) {}

SharedScreen::~SharedScreen() = default;

}  // namespace platform::sdl

}  // namespace grindo
