// cli.h: the command line of the designers' tools, one style for all of them.
//
// Options are GNU long options (getopt_long): "--opt value" and "--opt=value",
// anywhere among the arguments, and "--" ends them. Every usage error is one
// line "TOOL: what" on standard error followed by the tool's usage, and status
// 2; --help prints the tool's help on standard output and --version its name
// and the game's version, both with status 0.
#pragma once
#include <getopt.h>

#include <string>
#include <vector>

namespace tools {

enum { ExitUsage = 2 };
// The values getopt_long returns for the options every tool has.
enum { HelpOption = 0x100, VersionOption, FirstToolOption };

class CommandLine {
public:
    // options: the tool's own, ended by a zeroed entry; --help and --version
    // are added here.
    CommandLine(const char *tool, const char *usage, const char *help, const option *options);

    // The next option's value (see getopt_long), -1 at the end of the options.
    // --help and --version are answered here: done() is then true and status()
    // 0. An unknown option or a missing value is reported: done() with status 2.
    int next(int argc, char **argv);
    const char *value() const { return optarg; }
    const char *name() const { return current_.c_str(); }  // "--seconds"
    // The arguments after the options, in their order.
    std::vector<std::string> operands(int argc, char **argv) const;

    bool done() const { return done_; }
    int status() const { return status_; }

    // "TOOL: what[: arg]", the usage, status 2.
    int error(const std::string &what, const char *arg = nullptr);
    // A whole number of [low, high] as the value of the current option; false
    // (and error() called) for anything else.
    bool number(long low, long high, long *out);
    bool real(double low, double high, double *out);

private:
    const char *tool_, *usage_, *help_;
    std::vector<option> options_;
    std::string shorts_;
    std::string current_;
    bool done_ = false;
    int status_ = 0;
};

}  // namespace tools
