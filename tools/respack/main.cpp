// respack's command line. The two-argument form merges one archive into
// another exactly as game patches have always been applied; the forms that
// create, list and extract take an option word first.
#include <cstring>
#include <string>
#include <vector>

#include "tools/respack/respack.h"

namespace {

using namespace kestrum::respack;

// Printed on standard output for --help and on standard error after a command-line error.
const char kUsage[] =
    "Usage:\n"
    "  respack TARGET SOURCE\n"
    "      Merge every file of the archive SOURCE into the archive TARGET in place:\n"
    "      a file of the same name (exact case) is replaced, any other is added.\n"
    "      Replaced data stays in TARGET as unused space; TARGET only grows.\n"
    "  respack --create ARCHIVE [--from FOLDER] [FILE...]\n"
    "      Write a new archive holding the files in the order given, each stored\n"
    "      under its name as given (relative to FOLDER when --from is used). With\n"
    "      --from and no FILE, every file below FOLDER is packed, sorted by name.\n"
    "      The media type comes from the name (.jpg 1, .tga 2, .ogg 3, .srt 4, else 0).\n"
    "      The same inputs always give the same bytes.\n"
    "  respack --list ARCHIVE\n"
    "      Print one line per entry: name, type, offset and size, separated by tabs.\n"
    "  respack --extract ARCHIVE [--to FOLDER] [NAME...]\n"
    "      Write the named entries (all entries when none is named) as files below\n"
    "      FOLDER (default: the current folder); a backslash or slash in a name\n"
    "      makes a subfolder.\n"
    "  respack --help\n"
    "Short option words: -c, -l, -x, -h. To merge into a file whose name begins\n"
    "with '-', write it as ./NAME.\n"
    "Exit status: 0 on success, 1 on failure, 2 on a command-line error.\n";

// Prints the reason and then the usage text, and returns 2 so scripts can tell misuse from a
// failed operation.
int UsageError(const char* why) {
  std::fprintf(stderr, "respack: %s\n%s", why, kUsage);
  return kExitUsage;
}

bool Is(const char* arg, const char* long_word, const char* short_word) {
  return std::strcmp(arg, long_word) == 0 || std::strcmp(arg, short_word) == 0;
}

// ARCHIVE [FOLDER_OPTION FOLDER] [NAME...] for --create and --extract.
bool ParseArchiveForm(int argc, char** argv, const char* folder_option, std::string* archive,
                      std::string* folder, std::vector<std::string>* names) {
  // argv[2] must exist: it is the archive name.
  if (argc < 3) return false;
  *archive = argv[2];
  int i = 3;
  // The folder option is recognised only right after the archive. With "-c out.pak --from art
  // a.tga" the folder is art and the only name is a.tga.
  if (i < argc && std::strcmp(argv[i], folder_option) == 0) {
    if (i + 1 >= argc) return false;
    *folder = argv[i + 1];
    i += 2;
  }
  // Everything left is a name, even words that begin with '-'.
  names->assign(argv + i, argv + argc);
  // An empty archive name counts as a command-line error.
  return !archive->empty();
}

}  // namespace

int main(int argc, char** argv) {
  // A first argument of '-' followed by at least one character is an option word. A lone "-" or
  // any other word falls through to the merge form.
  if (argc >= 2 && argv[1][0] == '-' && argv[1][1] != '\0') {
    const char* word = argv[1];
    std::string archive;
    std::string folder;
    std::vector<std::string> names;
    if (Is(word, "--help", "-h")) {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
    if (Is(word, "--create", "-c")) {
      if (!ParseArchiveForm(argc, argv, "--from", &archive, &folder, &names)) {
        return UsageError("--create needs an archive name and files or --from FOLDER");
      }
      // --create needs either names or --from to have anything to pack.
      if (folder.empty() && names.empty()) return UsageError("--create needs files to pack");
      return Create(archive, folder, names);
    }
    if (Is(word, "--list", "-l")) {
      if (argc != 3) return UsageError("--list takes one archive");
      return List(argv[2]);
    }
    if (Is(word, "--extract", "-x")) {
      if (!ParseArchiveForm(argc, argv, "--to", &archive, &folder, &names)) {
        return UsageError("--extract needs an archive name");
      }
      // An empty --to folder, like no --to at all, extracts below the current folder.
      return Extract(archive, folder.empty() ? "." : folder, names);
    }
    return UsageError((std::string("unknown option ") + word).c_str());
  }
  // Two arguments that are not options mean target and source for the in-place merge.
  if (argc != 3) return UsageError("a merge takes a target and a source archive");
  return Merge(argv[1], argv[2]);
}
