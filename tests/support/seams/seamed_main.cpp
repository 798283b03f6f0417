// Entry of the tests' build of the program (brimto_seamed, never installed): the program itself, with the
// controller of BRIMTO_TEST_PAD plugged into its application, for the end-to-end tests that play by controller.
#include "app/program_main.h"
#include "toolkit/ui/application.h"
#include "support/seams/test_pad.h"

int main(int argc, char** argv) {
  brimto::Application().SetEventSource(brimto::TestPadFeed::FromEnvironment());
  return brimto::ProgramMain(argc, argv);
}
