// A stand-in mail program for the tests: the desktop starts it as the handler of
// mailto: addresses, and it records the arguments it was given, each followed by a
// NUL, in the file QUELT_MAIL_RECORD names. The record appears whole (written
// beside it, then renamed) so that a test never reads half of it. Each start also
// adds one line to QUELT_MAIL_RECORD.starts, so that a test can count the starts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    const char *record = std::getenv("QUELT_MAIL_RECORD");
    if (!record)
        return 2;
    if (std::FILE *starts = std::fopen((std::string(record) + ".starts").c_str(), "ab")) {
        std::fputs("started\n", starts);
        std::fclose(starts);
    }
    const std::string partial = std::string(record) + ".part";
    std::FILE *out = std::fopen(partial.c_str(), "wb");
    if (!out)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    if (std::fclose(out) != 0)
        return 1;
    return std::rename(partial.c_str(), record) == 0 ? 0 : 1;
}
