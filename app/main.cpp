// The process entry of norvexdb-editor. The program takes no arguments: it works on the
// database folder DB/ of the current directory.
#include "app/editor_app.h"

namespace {

CEditorApp theApp;

}  // namespace

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
