// xshow on a real X server. Each test starts an Xvfb of its own, which chooses a free display, and waits for
// what it expects to see.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "pictures.h"
#include "plot/viewer/xlib.h"

namespace zub::test {
namespace {

using namespace std::chrono_literals;

constexpr unsigned long black = 0x000000, white = 0xffffff, red = 0xff0000, blue = 0x0000ff;

template <class Condition>
bool eventually(Condition holds) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class PlotWindow : public testing::Test {
 protected:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string descriptor = std::to_string(ends[1]);
    server_ = fork();
    if (server_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1000x1000x24", "-dpi", "72",
             "-noreset", "-nolisten", "tcp", nullptr);
      _exit(1);
    }
    close(ends[1]);
    for (char digit; read(ends[0], &digit, 1) == 1 && digit != '\n';)
      name_ += digit;  // sent when it is ready
    close(ends[0]);
    ASSERT_NE(name_, ":") << "Xvfb did not start";
    display_ = XOpenDisplay(name_.c_str());
    ASSERT_TRUE(display_);
  }

  /// The end of the server also ends a program that is still waiting for a key.
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
    if (server_ > 0 && kill(server_, SIGTERM) == 0) waitpid(server_, nullptr, 0);
  }

  void start(const std::string& script) {
    folder_.write("script.cf", script);
    run_ = std::async(std::launch::async,
                      [this] { return folder_.shell("DISPLAY=" + name_ + " zub cf=script.cf"); });
  }

  bool ends() { return run_.wait_for(60s) == std::future_status::ready; }

  /// Whether the window, at the corner of the screen, comes to show `colour` within 2 pixels of a position.
  bool shows(unsigned long colour, int x, int y) {
    constexpr int size = 5;  // the window's border is as wide as the tolerance
    return eventually([&] {
      XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, size, size, AllPlanes, ZPixmap);
      bool found = false;
      for (int k = 0; k < size * size; ++k)
        found = found || (XGetPixel(image, k % size, k / size) & white) == colour;
      XDestroyImage(image);
      return found;
    });
  }

  /// The window that has taken the focus, which the viewer does when it has drawn; 0 when none does.
  Window focused_window() {
    Window window = 0;
    const bool taken = eventually([&] {
      int revert = 0;
      XGetInputFocus(display_, &window, &revert);
      return window != None && window != PointerRoot && window != DefaultRootWindow(display_);
    });
    return taken ? window : 0;
  }

  bool press_key() {
    return focused_window() && std::system(("DISPLAY=" + name_ + " xdotool key q").c_str()) == 0;
  }

  Scratch folder_;
  std::future<Outcome> run_;
  Display* display_ = nullptr;

 private:
  pid_t server_ = 0;
  std::string name_ = ":";
};

// At 72 dots to the inch a point is a pixel, so user x,y lies at 28.35 x, 284 - 28.35 y of a finished file.
TEST_F(PlotWindow, DrawsAndStretchesUntilAKeyIsPressed) {
  start(ten_by_ten + R"(
      plotp(lt=2)=0,5,10,5;
      plotp(lt=0,gs=0)=8,2,9,2;
      psclose;
      xshow=p.ps;
      xopen=p.ps;
      plotp(lt=3)=0,8,10,8;
      xshow(dscal=4);)");
  ASSERT_TRUE(shows(red, 100, 142));
  EXPECT_TRUE(shows(white, 100, 256));
  EXPECT_TRUE(shows(black, 241, 256));

  const Window window = focused_window();
  ASSERT_TRUE(window);
  char* name = nullptr;
  XFetchName(display_, window, &name);
  EXPECT_STREQ(name, "ZUB plot window");
  XFree(name);
  XResizeWindow(display_, window, 284, 852);
  ASSERT_TRUE(shows(red, 100, 426));
  ASSERT_TRUE(press_key());

  // The file still being written gets a margin of 5 points, and everything is twice as large.
  ASSERT_TRUE(shows(blue, 500, 124));
  ASSERT_TRUE(press_key());
  ASSERT_TRUE(ends());
  EXPECT_TRUE(run_.get().out.shows(
      {"bounding box 150 460 434 744", "bounding box 145 455 439 749", "End of program"}));
}

TEST_F(PlotWindow, ClosingTheWindowLetsTheProgramGoOn) {
  start(ten_by_ten + "plframe;\nxshow;\nplabel=Afterwards;");
  XEvent event{.xclient = {.type = ClientMessage,
                           .window = focused_window(),
                           .message_type = XInternAtom(display_, "WM_PROTOCOLS", False),
                           .format = 32}};
  ASSERT_TRUE(event.xclient.window);
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  XSendEvent(display_, event.xclient.window, False, NoEventMask, &event);
  XFlush(display_);
  ASSERT_TRUE(ends());
  EXPECT_TRUE(run_.get().succeeded());
  EXPECT_TRUE(folder_.file("p.ps").shows({"Afterwards", "showpage"}));
}

TEST(Xshow, GoesOnWithoutADisplay) {
  const Scratch folder;
  folder.write("script.cf", "xshow;\nxshow=missing.ps;\n" + ten_by_ten + "xshow;");
  const Outcome run = folder.shell("DISPLAY= zub cf=script.cf");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.shows({"Error no current plot file", "can't open missing.ps", "Error cannot open display"}));
}

}  // namespace
}  // namespace zub::test
