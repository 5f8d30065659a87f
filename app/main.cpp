// The process entry of norvexdb-editor [FOLDER]: the program works on the database folder DB/
// of FOLDER, or of the current directory when none is given.
#include "app/editor_app.h"

namespace {

CEditorApp theApp;

}  // namespace

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
