#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "platform/sdl/audio.h"
#include "platform/sdl/page_opener.h"
#include "platform/sdl/window.h"
#include "platform/game/game.h"
#include "platform/scene/playback.h"

#include "sdl_fixture.h"

namespace tinsel {
namespace {

GameConfig fixture() { return present_fixture(); }

// The "Shot" scene, one frame in, with a mixer over the dummy audio driver listening to it.
struct Mixing {
    Mixing() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        game = std::make_unique<Game>(fixture());
        game->scenes().load("Shot");
        game->tick(1.0 / 60);
        audio = std::make_unique<AudioPlayer>(game->content(), game->log());
    }
    void frame() {
        game->tick(1.0 / 60);
        audio->sync(game->scene());
    }
    std::unique_ptr<Game> game;
    std::unique_ptr<AudioPlayer> audio;
};

TEST(Audio, MirrorsPlayStopAndLoopOfTheScenesSounds) {
    Mixing m;
    if (!m.audio->available()) GTEST_SKIP() << "no dummy audio driver";
    Game& game = *m.game;
    AudioPlayer& audio = *m.audio;
    Sound& beep = *game.scene().find("Beep")->sound();
    Sound& hum = *game.scene().find("Hum")->sound();
    audio.sync(game.scene());
    EXPECT_EQ(audio.voices_playing(), 0);
    beep.play();
    hum.play();
    audio.sync(game.scene());
    EXPECT_EQ(audio.voices_playing(), 2);
    hum.stop();
    audio.sync(game.scene());
    EXPECT_EQ(audio.voices_playing(), 1);
    // Leaving the scene silences what it was playing.
    hum.play();
    audio.sync(game.scene());
    game.scenes().load("Shot");
    game.tick(1.0 / 60);
    audio.sync(game.scene());
    EXPECT_EQ(audio.voices_playing(), 0);
    // A sound with no description is reported once and stays silent.
    Sound& other = *game.scene().find("Beep")->sound();
    other.clip = "No_Such_Sound";
    other.play();
    audio.sync(game.scene());
    other.play();
    audio.sync(game.scene());
    EXPECT_EQ(audio.voices_playing(), 0);
    EXPECT_TRUE(game.log().contains("No_Such_Sound"));
    audio.stop_all();
}

// The carried tune taking up another family's clip lets the old one go; the same one stays.
TEST(Audio, ATuneLeftBehindIsLetGoWhenAnotherStarts) {
    Mixing m;
    if (!m.audio->available()) GTEST_SKIP() << "no dummy audio driver";
    Sound& tune = *m.game->scene().find("Hum")->sound();
    tune.music = true;
    tune.play();
    m.audio->sync(m.game->scene());
    ASSERT_TRUE(m.audio->loaded("Hum"));
    tune.clip = "Tune";
    tune.play();
    m.audio->sync(m.game->scene());
    EXPECT_EQ(m.audio->music_playing(), 1);
    EXPECT_TRUE(m.audio->loaded("Tune"));
    EXPECT_FALSE(m.audio->loaded("Hum"));
    tune.play();  // the same tune again keeps its samples
    m.audio->sync(m.game->scene());
    EXPECT_TRUE(m.audio->loaded("Tune"));
    // Back to the first: made again, and heard.
    tune.clip = "Hum";
    tune.play();
    m.audio->sync(m.game->scene());
    EXPECT_EQ(m.audio->music_playing(), 1);
    EXPECT_FALSE(m.audio->loaded("Tune"));
    m.audio->stop_all();
}

// A scene that came in before its tune was made is not held up by it: the tune is not made on
// this thread, its voice waits silently and starts once the samples come. An effect someone
// else is making is made here when played, so it is never heard late.
TEST(Audio, ATuneStillBeingMadeElsewhereIsWaitedForAndAnEffectIsNot) {
    Mixing m;
    if (!m.audio->available()) GTEST_SKIP() << "no dummy audio driver";
    Game& game = *m.game;
    AudioPlayer& audio = *m.audio;
    bool making = true;
    audio.set_coming([&](const std::string&) { return making; });
    Sound& tune = *game.scene().find("Tune")->sound();
    Sound& beep = *game.scene().find("Beep")->sound();
    ASSERT_TRUE(tune.music);
    tune.play();
    beep.play();
    for (int i = 0; i < 3; ++i) m.frame();
    EXPECT_EQ(audio.music_playing(), 0);
    EXPECT_FALSE(audio.loaded("Tune"));
    EXPECT_FALSE(game.content().has_sound_samples("Tune")) << "made on the scene's thread";
    EXPECT_EQ(audio.waiting(), std::set<std::string>{"Tune"});
    EXPECT_TRUE(audio.loaded("Beep"));
    EXPECT_EQ(audio.voices_playing(), 1);
    // The samples come: the waiting voice starts (fading in) without another play.
    making = false;
    game.content().keep_sound_samples("Tune", game.content().sound_samples("Tune"));
    EXPECT_TRUE(audio.prepare("Tune"));
    EXPECT_TRUE(audio.waiting().empty());
    m.frame();
    EXPECT_EQ(audio.music_playing(), 1);
    EXPECT_TRUE(tune.is_playing());
    EXPECT_EQ(game.log().error_count(), 0);
    audio.stop_all();
}

TEST(Audio, TheSoundSwitchesSilenceMusicAndEffectsApartAndFocusRestsTheMusic) {
    Mixing m;
    if (!m.audio->available()) GTEST_SKIP() << "no dummy audio driver";
    Game& game = *m.game;
    AudioPlayer& audio = *m.audio;
    Sound& beep = *game.scene().find("Beep")->sound();
    Sound& tune = *game.scene().find("Tune")->sound();
    ASSERT_TRUE(tune.music) << "a tune is music";
    ASSERT_FALSE(beep.music);
    auto frame = [&] { m.frame(); };
    // Music off: the tune plays on for the game but is not heard; effects still are.
    set_music_on(game.settings(), false);
    tune.play();
    beep.play();
    frame();
    EXPECT_EQ(audio.music_playing(), 0);
    EXPECT_EQ(audio.voices_playing(), 1);
    EXPECT_TRUE(tune.is_playing());
    // Effects off: an effect played now stays silent, even once effects are on again.
    set_effects_on(game.settings(), false);
    beep.play();
    frame();
    EXPECT_EQ(audio.voices_playing(), 0);
    set_effects_on(game.settings(), true);
    frame();
    EXPECT_TRUE(beep.is_playing());
    EXPECT_EQ(audio.voices_playing(), 0);
    beep.play();
    frame();
    EXPECT_EQ(audio.voices_playing(), 1) << "the next play is heard";
    // Music back on: the tune started while it was off begins.
    set_music_on(game.settings(), true);
    frame();
    EXPECT_EQ(audio.music_playing(), 1);
    // Focus away pauses the music (a new play of it too) and focus back resumes it.
    audio.set_focus(false);
    EXPECT_EQ(audio.music_playing(), 0);
    tune.play();
    frame();
    EXPECT_EQ(audio.music_playing(), 0);
    audio.set_focus(true);
    EXPECT_EQ(audio.music_playing(), 1);
    EXPECT_EQ(game.settings().get_int("music_off"), 0);
    audio.stop_all();
}

TEST(Audio, APausedSceneHoldsItsEffectsOnTheMixerWhileTheTuneGoesOn) {
    Mixing m;
    if (!m.audio->available()) GTEST_SKIP() << "no dummy audio driver";
    Game& game = *m.game;
    AudioPlayer& audio = *m.audio;
    Sound& hum = *game.scene().find("Hum")->sound();
    Sound& tune = *game.scene().find("Tune")->sound();
    auto frame = [&] { m.frame(); };
    hum.loop = true;
    hum.play();
    tune.play();
    frame();
    ASSERT_EQ(Mix_Paused(-1), 0);
    game.scene().pause();
    frame();
    EXPECT_EQ(Mix_Paused(-1), 1) << "the effect's channel is paused";
    EXPECT_EQ(audio.music_playing(), 1);
    game.scene().resume();
    frame();
    EXPECT_EQ(Mix_Paused(-1), 0) << "and goes on when the pause ends";
    EXPECT_EQ(audio.voices_playing(), 2);
    audio.stop_all();
}

TEST(Audio, WavImageIsAValidMonoPcmFile) {
    const std::vector<std::int16_t> pcm{0, 1000, -1000, 32767};
    const auto wav = wav_bytes(pcm, 44100);
    ASSERT_EQ(wav.size(), 44u + 8);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_TRUE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec, &buffer, &length));
    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(length, 8u);
    SDL_FreeWAV(buffer);
}

TEST(Window, WithoutADisplayReturnsTheNoDisplayCode) {
    setenv("SDL_VIDEODRIVER", "no_such_video_driver", 1);
    Game game(fixture());
    std::string error;
    EXPECT_EQ(run_window(game, &error), window_no_display);
    EXPECT_FALSE(error.empty());
    unsetenv("SDL_VIDEODRIVER");
}

TEST(Window, RunsTheGameFrameByFrameOnAnOffscreenDisplay) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Game game(fixture());
    game.scenes().load("Shot");
    std::string error;
    EXPECT_EQ(run_window(game, &error, {.max_frames = 12}), 0) << error;
    EXPECT_EQ(game.scene().name(), "Shot");
    // Fixed 1/60 s steps as real time passes: at least the first, at most 3 per pass (a stall
    // is clamped to 1/20 s).
    EXPECT_GE(game.frame(), 1u);
    EXPECT_LE(game.frame(), 12u * 3);
    EXPECT_NEAR(game.time(), game.frame() / 60.0, 1e-9);
    unsetenv("SDL_VIDEODRIVER");
}

TEST(Window, AHiddenWindowNeitherTicksNorDraws) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Hide the window as soon as it is shown, from an event watch: run_window's own SDL session
    // shares this one (SDL counts its users).
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    static bool hidden = false;
    hidden = false;
    auto hide = [](void*, SDL_Event* e) -> int {
        if (!hidden && e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SHOWN) {
            hidden = true;
            SDL_HideWindow(SDL_GetWindowFromID(e->window.windowID));
        }
        return 1;
    };
    SDL_AddEventWatch(hide, nullptr);
    Game game(fixture());
    game.scenes().load("Shot");
    std::string error;
    EXPECT_EQ(run_window(game, &error, {.max_frames = 3}), 0) << error;
    SDL_DelEventWatch(hide, nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(game.frame(), 0u);  // asleep the whole time: not one tick
    EXPECT_EQ(game.time(), 0);
    unsetenv("SDL_VIDEODRIVER");
}

TEST(PageOpener, AnEmptyAddressOpensNothingAndSaysSo) {
    Log log;
    log.set_quiet(true);
    SdlPageOpener pages(&log);
    pages.open("");
    EXPECT_EQ(pages.opened_count(), 0);
    EXPECT_TRUE(log.contains("no address"));
}

}  // namespace
}  // namespace tinsel
