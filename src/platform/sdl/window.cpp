#include "platform/sdl/window.h"
#include "platform/sdl/stepped_window.h"

#include "platform/sdl/autoplay.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

#include "platform/sdl/audio.h"
#include "platform/sdl/house_ads.h"
#include "platform/sdl/prepare.h"
#include "platform/sdl/render_choice.h"
#include "platform/sdl/renderer.h"
#include "platform/media/svg.h"
#include "platform/sdl/timing.h"
#include "platform/sdl/window_state.h"
#include "platform/game/game.h"

namespace tinsel {
namespace {

// The game steps at the driver's fixed rate, however fast the screen refreshes.
constexpr double step_seconds = 1.0 / 60;
// A stall (a dragged window, a slow load) must not fling the game forward: at most this much
// real time is caught up in one pass.
constexpr double max_frame_seconds = 1.0 / 20;
constexpr Uint32 min_frame_ms = 1000 / 60;
// Asleep (minimised or hidden): wake at least this often to notice being shown again.
constexpr int asleep_wait_ms = 250;
// A resize drag sends many sizes; store the last once it has settled.
constexpr Uint32 store_after_ms = 1000;
constexpr int icon_pixels = 128;

// A scene change to a scene not got ready yet waits, showing the old scene, at most this long:
// a short pause before the change rather than a stalled or half-drawn first frame.
constexpr double max_hold_seconds = 0.5;
// Upload time a frame while waiting (the game is not stepping then), and otherwise.
constexpr double hold_upload_ms = 12;

/// Whether the scene change the game asks for should wait for the preparer.
class ChangeHold {
public:
    bool wait(Game& game, ScenePreparer& preparer) {
        const auto& asked = game.scenes().pending();
        if (!asked || asked->name == game.scene().name() || !game.content().has_scene(asked->name) ||
            preparer.ready(asked->name)) {
            began_ = 0;
            return false;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        if (!began_) began_ = now;
        return static_cast<double>(now - began_) < max_hold_seconds * static_cast<double>(SDL_GetPerformanceFrequency());
    }

private:
    Uint64 began_ = 0;
};

/// Gives the memory a left scene's pictures and a finished preparation freed back to the
/// system (glibc keeps freed heap pages resident otherwise, so each scene's peak would add to
/// the last). A fixed mmap threshold would do it for big blocks at once, but SDL's software
/// renderer makes sprite-sized scratch surfaces every frame, and mapping each costs frames.
class MemoryTrim {
public:
    void after_frame(Game& game, ScenePreparer& preparer) {
        const bool busy = preparer.busy();
        const bool changed = &game.scene() != scene_;
        if (changed || (busy_ && !busy)) trim();
        scene_ = &game.scene();
        busy_ = busy;
    }

private:
    static void trim() {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
    const Scene* scene_ = nullptr;
    bool busy_ = false;
};

struct SdlSession {
    bool video = false;
    ~SdlSession() {
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

void set_icon(SDL_Window* window, const Content& content, Log& log) {
    std::string error;
    PixelImage image = rasterise_svg(content.root() / "icon" / "tinsel.svg", icon_pixels, icon_pixels, &error);
    if (image.empty()) {
        log.warn("no window icon: " + error);
        return;
    }
    unpremultiply(image);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

std::string audio_device(const AudioPlayer& audio) {
    const char* name = SDL_GetCurrentAudioDriver();
    return audio.available() && name ? name : "none";
}

// The window and its renderer, opened at the stored size (or the one asked for), with the icon.
struct OpenWindow {
    SdlSession session;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    bool vsync = false;
    WindowGeometry stored;
    bool fullscreen = false;
    std::string renderer_name;  // SDL's, and what the GL under it is when that was asked

    ~OpenWindow() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }

    /// 0, or `window_no_display` / 1 with `*error`.
    int open(Game& game, const WindowOptions& options, std::string* error) {
        auto fail = [&](int code, std::string text) {
            if (error) *error = std::move(text);
            return code;
        };
        // Touch arrives as finger events, handled below; synthesised mouse events would double it.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Which GL there is, asked before this process opens its own display connection. A renderer
        // asked for by name (SDL_RENDER_DRIVER) is SDL's to pick, and the dummy driver has no GL.
        std::string gl;
        const char* video_asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool no_gl_driver = video_asked && (std::string_view(video_asked) == "dummy" || std::string_view(video_asked) == "offscreen");
        if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !no_gl_driver) gl = probe_gl_renderer();
        const bool software_gl = is_software_gl(gl);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return fail(window_no_display, std::string("no display: ") + SDL_GetError());
        session.video = true;
        // With no desktop SDL falls back to a headless driver and the game would run unseen; only a
        // driver asked for by name (tests use "dummy") counts as a display.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        bool headless = driver == "dummy" || driver == "offscreen" || driver == "evdev" || driver == "KMSDRM";
        if (headless && !(asked && driver == asked)) return fail(window_no_display, "no display (" + driver + ")");

        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
        stored = restore_window_geometry(game.settings(), usable.w, usable.h);
        int width = stored.width, height = stored.height;
        if (options.width > 0 && options.height > 0) {
            width = options.width;
            height = options.height;
        }
        fullscreen = stored.fullscreen || options.fullscreen;
        window = SDL_CreateWindow(
            "Tinsel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!window) return fail(window_no_display, std::string("cannot open a window: ") + SDL_GetError());
        if (software_gl) {
            // GL drawing on the CPU is SDL's software renderer with libLLVM and GL buffers on top
            // (about 60 MiB more resident, and no faster). The window's own surface must not be a
            // GL texture either, or SDL loads the GL stack for it all the same.
            if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl) return fail(1, std::string("cannot create a renderer: ") + SDL_GetError());
        // After the renderer: an OpenGL one re-creates the X11 window and drops its size hints.
        SDL_SetWindowMinimumSize(window, min_window_width, min_window_height);
        set_icon(window, game.content(), game.log());
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl, &info);
        // SDL's software renderer lists PRESENTVSYNC but presents at once: only a GL one waits.
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        renderer_name = info.name ? info.name : "?";
        if (!gl.empty()) renderer_name += " (GL here: " + gl + ")";
        return 0;
    }

    /// Without vsync, waits out the rest of a 1/60 s frame begun at `began`.
    void pace(Uint64 began) const {
        if (vsync) return;
        const Uint64 spent_ms = (SDL_GetPerformanceCounter() - began) * 1000 / SDL_GetPerformanceFrequency();
        if (spent_ms < min_frame_ms) SDL_Delay(static_cast<Uint32>(min_frame_ms - spent_ms));
    }
};

// What the player does to the window, kept in the settings: the plain window's size once it has
// settled, and fullscreen when toggled (a one-off --fullscreen is not remembered). Sizes are
// read from the window, not from resize events, which lag behind a fullscreen switch.
class GeometryKeeper {
public:
    GeometryKeeper(Game& game, OpenWindow& opened) : game_(game), window_(opened.window), stored_(opened.stored),
                                                      fullscreen_(opened.fullscreen) {}

    void resized() {
        dirty_ = true;
        resized_at_ = SDL_GetTicks();
    }
    void store_when_settled() {
        if (dirty_ && SDL_GetTicks() - resized_at_ >= store_after_ms) store();
    }
    void store_if_dirty() {
        if (dirty_) store();
    }
    bool fullscreen() const { return fullscreen_; }
    void toggle_fullscreen() {
        note_windowed_size();  // what to come back to
        if (SDL_SetWindowFullscreen(window_, fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            game_.log().warn(std::string("cannot change fullscreen: ") + SDL_GetError());
            return;
        }
        fullscreen_ = !fullscreen_;
        stored_.fullscreen = fullscreen_;
        store_window_geometry(game_.settings(), stored_);
    }

private:
    void note_windowed_size() {
        if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
        SDL_GetWindowSize(window_, &stored_.width, &stored_.height);
    }
    void store() {
        note_windowed_size();
        store_window_geometry(game_.settings(), stored_);
        dirty_ = false;
    }

    Game& game_;
    SDL_Window* window_;
    WindowGeometry& stored_;
    bool& fullscreen_;
    bool dirty_ = false;
    Uint32 resized_at_ = 0;
};

// The window's loop, one pass a frame: read the events, step the game as real time has passed,
// draw and present, get the next scene ready.
class WindowLoop {
public:
    WindowLoop(Game& game, const WindowOptions& options, OpenWindow& opened, GeometryKeeper& geometry)
        : game_(game), options_(options), opened_(opened), geometry_(geometry),
          renderer_(opened.sdl, game.content(), game.log(), game.config().seed), audio_(game.content(), game.log()),
          house_(dynamic_cast<HouseAdService*>(&game.ads())), input_(game.input()), recorder_(options.recorder),
          autoplay_(options.autoplay) {
        renderer_.make_tiles_off_thread();
        preparer_.serve(audio_);
        if (options_.timing) {
            options_.timing->set_audio(audio_device(audio_));
            options_.timing->set_renderer(opened_.renderer_name);
        }
        if (recorder_) {
            WindowRecorder* recorder = recorder_;
            input_.on_dispatch = [recorder](Input::Kind kind, Vec2 screen) { recorder->event(kind, screen); };
            if (house_) house_->on_rewarded_end = [recorder](bool watched) { recorder->rewarded(watched); };
        }
        game_.set_can_quit(true);  // a desktop window may close itself (a grown-up's Quit)
        if (house_) house_->interstitial_allowed = [&g = game_] { return g.settings().get_int(played_once_key) == 1; };
        last_ = SDL_GetPerformanceCounter();
        opened_at_ = last_;
    }

    void run() {
        for (int frame = 0; running_ && (options_.max_frames <= 0 || frame < options_.max_frames) && !out_of_time();
             ++frame) {
            if (options_.before_frame) options_.before_frame(frame);
            if (autoplay_ && autoplay_->done()) break;
            const bool asleep = (SDL_GetWindowFlags(opened_.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
            measure();
            read_events(asleep);
            geometry_.store_when_settled();
            if (!running_) break;

            const Uint64 now = SDL_GetPerformanceCounter();
            const double elapsed = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
            last_ = now;
            if (asleep) {  // and the time away does not count
                owed_ = 0;
                continue;
            }
            owed_ += std::clamp(elapsed, 0.0, max_frame_seconds);
            // The very first pass steps at once, so the first scene is up before it is drawn.
            if (frame == 0) owed_ = std::max(owed_, step_seconds);
            const bool holding = step();
            present(holding);
            opened_.pace(now);
        }
    }

    /// Lets go of the game's hooks and finishes the recording: 0, or 1 with `*error`.
    int finish(std::string* error) {
        audio_.stop_all();
        input_.on_dispatch = nullptr;
        if (house_) house_->on_rewarded_end = nullptr;
        if (recorder_ && !recorder_->close(game_, error)) return 1;
        return 0;
    }

private:
    bool out_of_time() const {
        return options_.max_seconds > 0 &&
               static_cast<double>(SDL_GetPerformanceCounter() - opened_at_) >=
                   options_.max_seconds * static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void measure() {
        int ww = 0, wh = 0;
        w_ = h_ = 0;
        SDL_GetRendererOutputSize(opened_.sdl, &w_, &h_);
        SDL_GetWindowSize(opened_.window, &ww, &wh);
        // Mouse positions are in window points; on a high-DPI screen the pixels are finer.
        sx_ = ww > 0 ? static_cast<double>(w_) / ww : 1;
        sy_ = wh > 0 ? static_cast<double>(h_) / wh : 1;
        input_.set_viewport(w_, h_);
    }

    void pointer(Input::Kind kind, double x, double y, int id) {
        if (kind == Input::Kind::Down) {
            taken_by_advert_[id] = house_ && house_->press(static_cast<float>(x), static_cast<float>(y), w_, h_);
        }
        const auto it = taken_by_advert_.find(id);
        const bool taken = it != taken_by_advert_.end() && it->second;
        if (kind == Input::Kind::Up && it != taken_by_advert_.end()) taken_by_advert_.erase(it);
        if (!taken) input_.push(kind, {x, y}, id);
    }

    void read_events(bool asleep) {
        SDL_Event e;
        // Asleep, the game waits for the window to come back: no ticks, no drawing, no CPU.
        bool pending = asleep ? SDL_WaitEventTimeout(&e, asleep_wait_ms) != 0 : SDL_PollEvent(&e) != 0;
        while (pending) {
            handle(e);
            pending = SDL_PollEvent(&e) != 0;
        }
    }

    void handle(const SDL_Event& e) {
        // Any touch by a person gives the game back to them (a twitch of the mouse does not).
        const bool by_person = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN ||
                               e.type == SDL_MOUSEWHEEL ||
                               (e.type == SDL_MOUSEMOTION && std::abs(e.motion.xrel) + std::abs(e.motion.yrel) >= 4);
        if (autoplay_ && by_person) {
            autoplay_->person(autoplay_send_);
            autoplay_ = nullptr;
        }
        switch (e.type) {
            case SDL_QUIT: running_ = false; break;
            case SDL_KEYDOWN:
                switch (window_command(e.key)) {
                    case WindowCommand::ToggleFullscreen: geometry_.toggle_fullscreen(); break;
                    case WindowCommand::Escape:
                        // Out of fullscreen first, so the grown-up sees the window they know.
                        if (geometry_.fullscreen()) geometry_.toggle_fullscreen();
                        if (recorder_) recorder_->key("escape");
                        game_.escape();
                        break;
                    case WindowCommand::None: break;
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) geometry_.resized();
                // Music rests while the player is in another window.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) audio_.set_focus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) audio_.set_focus(true);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                pointer(e.type == SDL_MOUSEBUTTONDOWN ? Input::Kind::Down : Input::Kind::Up, e.button.x * sx_,
                        e.button.y * sy_, 0);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                pointer(Input::Kind::Move, e.motion.x * sx_, e.motion.y * sy_, 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: finger(e); break;
            default: break;
        }
    }

    void finger(const SDL_Event& e) {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end()) {
            if (e.type != SDL_FINGERDOWN) return;
            it = fingers_.emplace(e.tfinger.fingerId, next_finger_++).first;
        }
        const int id = it->second;
        const Input::Kind kind = e.type == SDL_FINGERDOWN ? Input::Kind::Down
                                 : e.type == SDL_FINGERUP ? Input::Kind::Up
                                                          : Input::Kind::Move;
        pointer(kind, e.tfinger.x * w_, e.tfinger.y * h_, id);
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
    }

    /// Steps the game for the real time owed, unless a scene change waits to be got ready;
    /// whether it is waiting.
    bool step() {
        bool stepped_for_load = false;
        bool holding = false;
        while (owed_ >= step_seconds - 1e-9) {
            if (hold_.wait(game_, preparer_)) {  // the old scene stays, still, meanwhile
                holding = true;
                owed_ = 0;
                break;
            }
            owed_ -= step_seconds;
            if (recorder_) recorder_->before_tick(w_, h_);
            if (house_) house_->update(step_seconds);
            if (autoplay_) {
                std::optional<Vec2> close;
                if (house_ && house_->interstitial_showing()) {
                    const SDL_FRect c = house_->close_button(w_, h_);
                    close = Vec2{c.x + c.w / 2, c.y + c.h / 2};
                }
                autoplay_->before_tick(autoplay_send_, close);
            }
            game_.tick(step_seconds);
            if (game_.quit_requested()) running_ = false;
            if (options_.timing) options_.timing->stepped(game_);
            if (recorder_) recorder_->after_tick();
            // A scene change asked for: the next step makes it, and the old scene's last
            // frame is not worth drawing first (once a pass: a scene asking every step still draws).
            if (!stepped_for_load && game_.scenes().has_pending() && owed_ < step_seconds - 1e-9) {
                owed_ = step_seconds;
                stepped_for_load = true;
            }
        }
        return holding;
    }

    void present(bool holding) {
        audio_.sync(game_.scene());
        if (input_.cursor_visible != cursor_visible_) {
            cursor_visible_ = input_.cursor_visible;
            SDL_ShowCursor(cursor_visible_ ? SDL_ENABLE : SDL_DISABLE);
        }
        renderer_.draw(game_, w_, h_);
        SDL_RenderPresent(opened_.sdl);
        if (options_.timing) options_.timing->presented(game_);
        preparer_.update(game_, renderer_, audio_, w_, h_, holding ? hold_upload_ms : 4);
        memory_.after_frame(game_, preparer_);
    }

    Game& game_;
    const WindowOptions& options_;
    OpenWindow& opened_;
    GeometryKeeper& geometry_;
    Renderer renderer_;
    AudioPlayer audio_;
    ScenePreparer preparer_;
    ChangeHold hold_;
    MemoryTrim memory_;
    HouseAdService* house_;
    Input& input_;
    std::map<SDL_FingerID, int> fingers_;  // SDL's ids are arbitrary; Input wants small ones
    std::map<int, bool> taken_by_advert_;   // per pointer: the advert took its press
    int next_finger_ = 1;
    bool cursor_visible_ = true;
    WindowRecorder* recorder_;
    double owed_ = 0;          // real seconds not yet stepped
    Autoplay* autoplay_;
    const Autoplay::Send autoplay_send_ = [this](Input::Kind kind, Vec2 at) { pointer(kind, at.x, at.y, 0); };
    Uint64 last_ = 0, opened_at_ = 0;
    bool running_ = true;
    int w_ = 0, h_ = 0;  // the frame's output size, and window points to pixels
    double sx_ = 1, sy_ = 1;
};

}  // namespace

int run_window(Game& game, std::string* error, const WindowOptions& options) {
    OpenWindow opened;
    if (int code = opened.open(game, options, error); code != 0) return code;
    GeometryKeeper geometry(game, opened);
    int result = 0;
    {
        // The loop's renderer and sound close before the last size is stored.
        WindowLoop loop(game, options, opened, geometry);
        loop.run();
        result = loop.finish(error);
    }
    geometry.store_if_dirty();
    if (options.timing) options.timing->finish();
    return result;
}

}  // namespace tinsel

namespace tinsel {

// What a stepped window keeps from its first step to its close.
struct SteppedWindow::State {
    WindowOptions options;
    std::string* error;
    OpenWindow opened;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioPlayer> audio;
    std::unique_ptr<ScenePreparer> preparer;
    ChangeHold hold;
    std::unique_ptr<MemoryTrim> memory;
    int open_code = 0;
    bool opened_once = false;
    Uint64 frame_began = 0;
    Uint64 opened_at = 0;
    bool skipped = false;
};

SteppedWindow::SteppedWindow(const WindowOptions& options, std::string* error)
    : state_(std::make_unique<State>()) {
    state_->options = options;
    state_->error = error;
}

SteppedWindow::~SteppedWindow() = default;

bool SteppedWindow::after_step(Game& game) {
    State& st = *state_;
    const WindowOptions& window_options = st.options;
    OpenWindow& opened = st.opened;
    // The window opens at the first step, on the game the steps are made in.
    if (!st.opened_once) {
        st.opened_once = true;
        st.open_code = opened.open(game, window_options, st.error);
        if (st.open_code != 0) return false;
        st.renderer = std::make_unique<Renderer>(opened.sdl, game.content(), game.log(), game.config().seed);
        st.renderer->make_tiles_off_thread();
        st.audio = std::make_unique<AudioPlayer>(game.content(), game.log());
        if (window_options.timing) {
            window_options.timing->set_audio(audio_device(*st.audio));
            window_options.timing->set_renderer(opened.renderer_name);
        }
        st.preparer = std::make_unique<ScenePreparer>();
        st.preparer->serve(*st.audio);
        st.memory = std::make_unique<MemoryTrim>();
        st.opened_at = st.frame_began = SDL_GetPerformanceCounter();
    }
    if (window_options.timing) window_options.timing->stepped(game);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) return false;
    // A scene change asked for: the next step makes it; the old scene's last frame is not
    // drawn (once in a row: a scene asking every step still draws).
    auto show = [&](double upload_ms) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(opened.sdl, &w, &h);
        st.audio->sync(game.scene());
        st.renderer->draw(game, w, h);
        SDL_RenderPresent(opened.sdl);
        if (window_options.timing) window_options.timing->presented(game);
        st.preparer->update(game, *st.renderer, *st.audio, w, h, upload_ms);
        st.memory->after_frame(game, *st.preparer);
        opened.pace(st.frame_began);
        st.frame_began = SDL_GetPerformanceCounter();
        return !(window_options.max_seconds > 0 &&
                 static_cast<double>(st.frame_began - st.opened_at) >=
                     window_options.max_seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    };
    st.skipped = !st.skipped && game.scenes().has_pending();
    if (st.skipped) {
        // The next step makes the change; until the scene is ready (or the wait is up) the
        // old one stays on screen, still.
        while (st.hold.wait(game, *st.preparer)) {
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) return false;
            if (!show(hold_upload_ms)) return false;
        }
        return true;
    }
    return show(4);
}

int SteppedWindow::close() {
    State& st = *state_;
    st.preparer.reset();
    if (st.audio) st.audio->stop_all();
    st.audio.reset();
    st.renderer.reset();
    if (st.options.timing) st.options.timing->finish();
    return st.open_code;
}

}  // namespace tinsel
