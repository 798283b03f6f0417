// The replay: the main window's handlers and frame tick, bound to a window-less world and to the recording.
#include "support/replay_player.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

#include "app/replay_log.h"
#include "scene/field_sprites.h"
#include "scene/frame_hash.h"
#include "scene/frame_loop.h"
#include "scene/image_catalogue.h"
#include "scene/overlay.h"
#include "game/game.h"
#include "game/race_field.h"
#include "game/screen_state.h"
#include "game/settlement.h"
#include "input/keyboard.h"
#include "input/pointer_controls.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/sprites.h"
#include "storage/record_file.h"

namespace brimto {

namespace {

int ToInt(const std::string& word) { return std::stoi(word); }

class Replay final : public SeedSource, FrameOps, SettlementActions, ShellCommands {
 public:
  Replay(const std::filesystem::path& recording, const std::filesystem::path& scratch)
      : log_(recording), recordPath_(scratch / "qumofiles" / "rec.jpg") {
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(recordPath_.parent_path());
  }

  ReplayOutcome Play() {
    FormCreate();
    PlayUntil("record-file-after");
    const std::string after = log_.Take("record-file-after").at(1);
    log_.Take("end");
    out_.recordFile = ReadAll();
    if (replay::DescribeFile(recordPath_) != after) Fail("the record file differs from the recorded one");
    return out_;
  }

  // The reseeds read the recorded values.
  bool PerformanceCounter(std::uint64_t& value) override {
    if (log_.PeekKind() == "ms") return false;
    value = std::stoull(log_.Take("seed").at(1));
    return true;
  }
  std::uint32_t Milliseconds() override { return static_cast<std::uint32_t>(std::stoul(log_.Take("ms").at(1))); }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(log_.Where() + ": " + what); }

  std::string ReadAll() const {
    std::ifstream in(recordPath_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The record file as the recording found it, then the main window's creation handler.
  void FormCreate() {
    const std::string before = log_.Take("record-file").at(1);
    if (before != "none") {
      std::ofstream f(recordPath_, std::ios::binary);
      f << replay::Unhex(before);
    }
    LoadImageCatalogue(images_);
    AnsiString recordName;
    std::int32_t recordMoney = 0;
    try {
      recordFile_.ReadOrCreate(recordName, recordMoney);
    } catch (const std::exception&) {
      // The program shows the error and starts all the same.
    }
    game_.NewRun(recordName, recordMoney);
    AdoptColorTable(images_, draw_);
    CreateRoad(engine_.Engine(), images_);
    draw_.Initialize();
  }

  // Plays events up to the next line of this kind.
  void PlayUntil(std::string_view last) {
    for (;;) {
      const std::string kind = log_.PeekKind();
      if (kind == last) return;
      const replay::Reader::Words w = log_.TakeAny();
      if (kind == "tick") {
        if (out_.closed) Fail("a tick after the main window was closed");
        ++out_.ticks;
        lagCount_ = ToInt(w.at(1));
        RunFrameTick(game_, screen_, *this, lagCount_);
      } else if (kind == "move") {
        TrackPointer(screen_, state_, client_, ToInt(w.at(1)), ToInt(w.at(2)));
      } else if (kind == "down") {
        PressPanels(game_, *this, client_, ToInt(w.at(1)), ToInt(w.at(2)));
      } else if (kind == "key") {
        RunKeyCommands(static_cast<std::uint16_t>(ToInt(w.at(1))), static_cast<unsigned>(ToInt(w.at(2))), game_,
                       client_, *this);
      } else if (kind == "activate") {
        if (!BuildField(game_, engine_.Engine(), images_)) Fail("the field was built already");
        Modal("name");
        // The name typed in the dialog is not recorded as such: it is the one the first new record took.
        if (const replay::Reader::Words* name = log_.FindAhead("player-name"))
          game_.SetPlayerName(replay::Unhex(name->at(1)));
      } else {
        Fail("the game does nothing like " + kind + " here");
      }
    }
  }
  // A modal window opens: the ticks recorded while it was up run inside it.
  void Modal(const std::string& what) {
    const replay::Reader::Words w = log_.Take("modal");
    if (w.at(1) != what) Fail("the game opens " + what + " where the recording has " + w.at(1));
    PlayUntil("end-modal");
    log_.Take("end-modal");
  }

  void Closed() {
    log_.Take("close");
    out_.closed = true;
  }

  // What clicks and keys ask of the windows.
  void ShowAbout() override { Modal("about"); }
  void CloseMainWindow() override { Closed(); }
  void SwitchDisplayMode() override {}  // the frame is the same in either mode

  // The tick's steps on the window-less world; ticks that could not draw did nothing and were not recorded.
  bool CanDraw() override { return true; }
  void Move(int lag) override { MoveField(game_, engine_, lag); }
  void Dead() override { engine_.Dead(); }
  void Clear() override { draw_.BackSurface()->Fill(0); }
  void Draw() override { engine_.Draw(); }
  void Settle() override {
    game_.SettleRace(*this);
    const replay::Reader::Words w = log_.Take("race");
    if (ToInt(w.at(1)) != state_.Winner || ToInt(w.at(2)) != state_.Money)
      Fail("the race ends with " + std::to_string(state_.Winner) + " and " + std::to_string(state_.Money));
    out_.races.emplace_back(state_.Winner, state_.Money);
  }
  bool MainFormVisible() override {
    if (log_.PeekKind() != "hidden") return true;
    log_.Take("hidden");
    return false;
  }
  void Overlay() override {
    SurfaceOverlaySink sink(images_, *draw_.BackSurface(), draw_.Canvas());
    DrawOverlay(state_, screen_, client_, sink);
  }
  void HidePointer() override {}
  void Present() override {
    const std::string recorded = log_.Take("frame").at(1);
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(FrameHash(*draw_.BackSurface())));
    if (recorded != hash) {
      // Pictures changed on purpose: BRIMTO_UPDATE_REPLAYS=1 keeps the recorded game and takes the new frames.
      if (!UpdatingFrames()) Fail("frame " + std::to_string(out_.frames + 1) + " differs from the recorded one");
      newFrames_[log_.LineNumber()] = hash;
    }
    ++out_.frames;
    if (out_.closed) ++out_.framesAfterClose;
  }

  // The settlement's actions: the recorded boxes, the close and the record file.
  void ShowMessage(const AnsiString& text) override {
    out_.messages.push_back(text);
    const replay::Reader::Words w = log_.Take("modal");
    if (w.size() != 3 || w[1] != "box" || replay::Unhex(w[2]) != text)
      Fail("the game shows another message: " + replay::Hex(text));
    PlayUntil("end-modal");
    log_.Take("end-modal");
  }
  void WriteRecord(const AnsiString& name, std::int32_t money) override {
    if (replay::Unhex(log_.Take("player-name").at(1)) != name)
      Fail("the new record takes another name: " + replay::Hex(name));
    // As in the game: a better record another copy stored stays, and shows.
    if (auto kept = recordFile_.Write(name, money)) game_.KeepStoredRecord(kept->Name, kept->Money);
  }

  static bool UpdatingFrames() {
    const char* value = std::getenv("BRIMTO_UPDATE_REPLAYS");
    return value && std::string(value) == "1";
  }

 public:
  // Writes the frame hashes that differed into the recording (line number -> hash), after a whole replay.
  void RewriteFrames(const std::filesystem::path& recording) const {
    if (newFrames_.empty()) return;
    std::ifstream in(recording, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    for (const auto& [number, hash] : newFrames_) lines.at(number - 1) = "frame " + hash;
    std::ofstream out(recording, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
  }

 private:
  std::map<std::size_t, std::string> newFrames_;
  replay::Reader log_;
  std::filesystem::path recordPath_;
  RecordFile recordFile_{recordPath_};
  TDXDraw draw_;
  TDXImageList images_{draw_};
  TDXSpriteEngine engine_{draw_};
  GameState state_;
  ScreenState screen_;
  RaceField field_;
  RandomGenerator random_;
  Game game_{state_, field_, random_, *this};
  ClientSize client_{640, 480};
  int lagCount_ = 0;
  ReplayOutcome out_;
};

}  // namespace

ReplayOutcome PlayRecording(const std::filesystem::path& recording, const std::filesystem::path& scratchFolder) {
  Replay game(recording, scratchFolder);
  ReplayOutcome outcome = game.Play();
  game.RewriteFrames(recording);
  std::filesystem::remove_all(scratchFolder);
  return outcome;
}

}  // namespace brimto
