// The windows inside the one surface, played headless on the desktop: the dialogs drawn over the game's
// frame with our frame and title bar, their keys and clicks, dragging by the title, modality and stacking, and
// where a window shown again stands.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/system/window_system.h"
#include "toolkit/ui/forms.h"
#include "support/golden.h"
#include "support/scripted_program.h"

namespace brimto {

namespace {

struct OneSurfaceTest : ::testing::Test {
  void SetUp() override { OverrideOneSurface(true); }
  void TearDown() override { OverrideOneSurface(std::nullopt); }
};

bool NameDialogOpen(ScriptedProgram& p) { return p.form1 && p.form1->InModal(); }

// What the main window shows: the game's frame with the windows over it, in the golden pictures' format.
Surface Composed(TForm& main) {
  SDL_Surface* shown = SDL_GetWindowSurface(main.Window());
  Surface out(shown ? shown->w : 1, shown ? shown->h : 1, PixelFormat::RGB565);
  if (shown) SDL_BlitSurface(shown, nullptr, out.Native(), nullptr);
  return out;
}

// The centre of a window's control, in the surface's pixels (scale 1).
void ClickControl(ScriptedProgram& p, const TForm& form, const TControl& c) {
  const FrameExtents frame = form.OwnFrame();
  ScriptedProgram::Click(*p.main, form.Left() + frame.Left + c.FormLeft() + c.Width / 2,
                         form.Top() + frame.Top + c.FormTop() + c.Height / 2);
}

// The script's start: the name dialog answered with Enter, then the about box opened from its panel.
ScriptedProgram& OpenTheAboutBox(ScriptedProgram& p) {
  return p.Wait("dialog open", [&p] { return NameDialogOpen(p); })
      .Do("Enter", [&p] { ScriptedProgram::PressKey(*p.main, SDLK_RETURN); })
      .Wait("dialog closed", [&p] { return !NameDialogOpen(p); })
      .Idle(3)
      .Do("open the about box", [&p] { ScriptedProgram::ClickInside(*p.main, AboutPanelArea(p.main->Client())); })
      .Wait("about open", [&p] { return p.about->InModal(); });
}

TEST_F(OneSurfaceTest, TheNameDialogIsCentredOverTheGameAndTakesTypingTabAndEnter) {
  ScriptedProgram p("one-surface-name");
  bool embedded = false, noWindow = false, okFocusedAfterTab = false;
  bool gamePointerWhileOpen = true, gamePointerAfter = false;
  int left = -1, top = -1;
  std::string golden = "(not compared)";
  p.Wait("dialog open", [&] { return NameDialogOpen(p); })
      .Idle(5)
      .Do("look",
          [&] {
            // One pointer on the one surface: the system's over the dialog, the game's arrow not drawn under it.
            gamePointerWhileOpen = p.main->ScreenView().PointerShown;
            embedded = p.form1->Embedded();
            noWindow = p.form1->Window() == nullptr;
            left = p.form1->Left();
            top = p.form1->Top();
            golden = CompareWithGolden(Composed(*p.main), "headless/shell", "one_surface_name_dialog");
            // Keys go to the modal dialog whichever window they come from: here the only one there is.
            ScriptedProgram::PushText(*p.main, "Аня");
          })
      .Idle(2)
      .Do("Tab", [&] { ScriptedProgram::PressKey(*p.main, SDLK_TAB); })
      .Idle(2)
      .Do("Enter",
          [&] {
            okFocusedAfterTab = p.form1->ActiveControl() == p.form1->Button1;
            ScriptedProgram::PressKey(*p.main, SDLK_RETURN);
          })
      .Wait("dialog closed", [&] { return !NameDialogOpen(p); })
      .Idle(3)
      .Do("the game's pointer", [&] { gamePointerAfter = p.main->ScreenView().PointerShown; });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_FALSE(gamePointerWhileOpen);
  EXPECT_TRUE(gamePointerAfter);
  EXPECT_TRUE(embedded);
  EXPECT_TRUE(noWindow);
  // The borderless dialog has no frame of ours either: its client area is its whole window.
  EXPECT_EQ(left, (640 - 161) / 2);
  EXPECT_EQ(top, (480 - 70) / 2);
  EXPECT_EQ(golden, "");
  EXPECT_TRUE(okFocusedAfterTab);
  EXPECT_EQ(p.state.PlayerName, std::string(CP1251(u8"Аня")));
}

TEST_F(OneSurfaceTest, ClicksReachTheDialogsControlsAndAClickOnTheGameBehindTheModalDialogIsDropped) {
  ScriptedProgram p("one-surface-clicks");
  int chosenWhileOpen = -1, chosenAfter = -1;
  p.Wait("dialog open", [&] { return NameDialogOpen(p); })
      .Idle(3)
      .Do("click racer 1 behind the dialog",
          [&] { ScriptedProgram::ClickInside(*p.main, RacerPanelArea(p.main->Client(), 1)); })
      .Idle(3)
      .Do("click OK",
          [&] {
            chosenWhileOpen = p.state.ChosenRacer;
            ClickControl(p, *p.form1, *p.form1->Button1);
          })
      .Wait("dialog closed", [&] { return !NameDialogOpen(p); })
      .Idle(3)
      .Do("click racer 1", [&] { ScriptedProgram::ClickInside(*p.main, RacerPanelArea(p.main->Client(), 1)); })
      .Idle(3)
      .Do("read", [&] { chosenAfter = p.state.ChosenRacer; });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_NE(chosenWhileOpen, 1) << "the game behind the modal dialog took the click";
  EXPECT_EQ(chosenAfter, 1);
}

TEST_F(OneSurfaceTest, TheAboutBoxHasOurTitleBarAndMovesWithItsTitleDraggedButNotWithItsClientArea) {
  ScriptedProgram p("one-surface-about");
  int left = -1, top = -1, leftAfterClientDrag = -1, topAfterClientDrag = -1, leftAfterDrag = -1, topAfterDrag = -1;
  std::string golden = "(not compared)";
  OpenTheAboutBox(p)
      .Idle(5)
      .Do("look and drag its client area",
          [&] {
            left = p.about->Left();
            top = p.about->Top();
            golden = CompareWithGolden(Composed(*p.main), "headless/shell", "one_surface_about_box");
            // On the panel, far from the title bar.
            ScriptedProgram::PushButton(*p.main, left + 60, top + 100, true);
            ScriptedProgram::PushMove(*p.main, left + 10, top + 150, SDL_BUTTON_LMASK);
            ScriptedProgram::PushButton(*p.main, left + 10, top + 150, false);
          })
      .Idle(3)
      .Do("drag its title",
          [&] {
            leftAfterClientDrag = p.about->Left();
            topAfterClientDrag = p.about->Top();
            ScriptedProgram::PushButton(*p.main, left + 50, top + 10, true);
            ScriptedProgram::PushMove(*p.main, left + 20, top + 30, SDL_BUTTON_LMASK);
            ScriptedProgram::PushMove(*p.main, left - 50, top + 50, SDL_BUTTON_LMASK);
            ScriptedProgram::PushButton(*p.main, left - 50, top + 50, false);
            // Moving on without the button moves nothing.
            ScriptedProgram::PushMove(*p.main, left, top, 0);
          })
      .Idle(3)
      .Do("click OK where it is now",
          [&] {
            leftAfterDrag = p.about->Left();
            topAfterDrag = p.about->Top();
            ClickControl(p, *p.about, *p.about->OKButton);
          })
      .Wait("about closed", [&] { return !p.about->InModal(); });
  p.Run();
  EXPECT_EQ(p.failure, "");
  // Centred on its outer size: the client area with a border of 3 and a title bar of 18.
  EXPECT_EQ(left, (640 - (298 + 6)) / 2);
  EXPECT_EQ(top, (480 - (213 + 24)) / 2);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(leftAfterClientDrag, left);
  EXPECT_EQ(topAfterClientDrag, top);
  EXPECT_EQ(leftAfterDrag, left - 100);
  EXPECT_EQ(topAfterDrag, top + 40);
}

// A window shown again stays where it was left while the surface keeps its size, and is centred anew on the
// surface once that has changed (the game went to full screen).
TEST_F(OneSurfaceTest, TheAboutBoxShownAgainKeepsItsPlaceUntilTheSurfaceChangesItsSize) {
  ScriptedProgram p("one-surface-again");
  struct Place {
    int left = -1, top = -1;
  } first, again, resized;
  const auto here = [&p] { return Place{p.about->Left(), p.about->Top()}; };
  OpenTheAboutBox(p)
      .Idle(3)
      .Do("drag its title, then Esc",
          [&] {
            first = here();
            ScriptedProgram::PushButton(*p.main, first.left + 50, first.top + 10, true);
            ScriptedProgram::PushMove(*p.main, first.left + 20, first.top + 30, SDL_BUTTON_LMASK);
            ScriptedProgram::PushButton(*p.main, first.left + 20, first.top + 30, false);
            ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE);
          })
      .Wait("about closed", [&] { return !p.about->InModal(); })
      .Do("F1 again", [&] { ScriptedProgram::PressKey(*p.main, SDLK_F1); })
      .Wait("about open again", [&] { return p.about->InModal(); })
      .Do("Esc",
          [&] {
            again = here();
            ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE);
          })
      .Wait("about closed again", [&] { return !p.about->InModal(); })
      .Do("grow, then F1",
          [&] {
            SDL_SetWindowSize(p.main->Window(), 800, 600);
            ScriptedProgram::PressKey(*p.main, SDLK_F1);
          })
      .Wait("about open on the larger surface", [&] { return p.about->InModal(); })
      .Do("Esc",
          [&] {
            resized = here();
            ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE);
          })
      .Wait("about closed at last", [&] { return !p.about->InModal(); });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_EQ(first.left, (640 - (298 + 6)) / 2);
  EXPECT_EQ(first.top, (480 - (213 + 24)) / 2);
  // Dragged by (-30, +20) before it closed.
  EXPECT_EQ(again.left, first.left - 30) << "shown again on the same surface, it moved from where it was dragged";
  EXPECT_EQ(again.top, first.top + 20);
  EXPECT_EQ(resized.left, (800 - (298 + 6)) / 2) << "not centred on the surface's new size";
  EXPECT_EQ(resized.top, (600 - (213 + 24)) / 2);
}

// At the window scale k the frame and title bar are k times their design too, and the close box closes.
TEST_F(OneSurfaceTest, AtEveryScaleTheAboutBoxIsCentredOnItsScaledOuterSizeAndItsCloseBoxClosesIt) {
  for (const int k : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(k));
    TScreen::OverrideSize(3840, 2160);
    ScriptedProgram p("one-surface-close-" + std::to_string(k));
    p.scale = k;
    int left = -1, top = -1;
    bool closedByTitleBar = false;
    p.Wait("dialog open", [&] { return NameDialogOpen(p); })
        .Do("Enter", [&] { ScriptedProgram::PressKey(*p.main, SDLK_RETURN); })
        .Wait("dialog closed", [&] { return !NameDialogOpen(p); })
        .Idle(3)
        .Do("open the about box",
            [&] {
              const HitArea about = AboutPanelArea(p.main->Client());
              ScriptedProgram::Click(*p.main, k * (about.Left + about.Right) / 2, k * (about.Top + about.Bottom) / 2);
            })
        .Wait("about open", [&] { return p.about->InModal(); })
        .Idle(3)
        .Do("click the title bar, then the close box",
            [&] {
              left = p.about->Left();
              top = p.about->Top();
              // The close box: 16 x 14 at the title bar's right end, 2 in from the frame.
              const int closeX = left + k * (298 + 6 - 3 - 2 - 8), closeY = top + k * (3 + 2 + 7);
              ScriptedProgram::Click(*p.main, left + k * 100, top + k * 10);
              ScriptedProgram::Click(*p.main, closeX, closeY);
            })
        .Wait("about closed", [&] { return !p.about->InModal(); })
        .Do("done", [&] { closedByTitleBar = true; });
    p.Run();
    TScreen::OverrideSize(0, 0);
    EXPECT_EQ(p.failure, "");
    EXPECT_EQ(left, (640 * k - (298 + 6) * k) / 2);
    EXPECT_EQ(top, (480 * k - (213 + 24) * k) / 2);
    EXPECT_TRUE(closedByTitleBar);
  }
}

TEST_F(OneSurfaceTest, AMessageBoxOverTheAboutBoxIsDrawnOnTopTakesTheClicksAndLeavesTheAboutBoxDisabled) {
  ScriptedProgram p("one-surface-box");
  bool boxEmbedded = false, boxClosedByClick = false, aboutStillOpen = false;
  std::string golden = "(not compared)";
  OpenTheAboutBox(p)
      .Idle(2)
      .Do("a box over it",
          [&] { Application().MessageBox(AnsiString(CP1251(u8"Проверка связи")), "Brimto! v. 1,0", MB_OK); })
      .Idle(5)
      .Do("look, and click the about box's OK beside the box",
          [&] {
            TForm* box = Application().TopModal();
            boxEmbedded = box && box != p.about && box->Embedded();
            golden = CompareWithGolden(Composed(*p.main), "headless/shell", "one_surface_box_over_about");
            ClickControl(p, *p.about, *p.about->OKButton);
          })
      .Idle(3)
      .Do("click the box's OK, which lies over the about box",
          [&] {
            TForm* box = Application().TopModal();
            for (const auto& c : box->Controls())
              if (c->CanFocus()) ClickControl(p, *box, *c);
          })
      .Wait("box closed", [&] { return Application().TopModal() == p.about; })
      .Do("Esc",
          [&] {
            boxClosedByClick = true;
            aboutStillOpen = p.about->InModal();
            ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE);
          })
      .Wait("about closed", [&] { return !p.about->InModal(); });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_TRUE(boxEmbedded);
  // A message box is as wide as its title needs in Liberation Sans, on every machine and every build.
  EXPECT_EQ(golden, "");
  EXPECT_TRUE(boxClosedByClick);
  EXPECT_TRUE(aboutStillOpen) << "the about box behind the message box took a click";
  ASSERT_FALSE(p.messages.empty());
  EXPECT_EQ(p.messages.back(), std::string(CP1251(u8"Проверка связи")));
}

}  // namespace

}  // namespace brimto
