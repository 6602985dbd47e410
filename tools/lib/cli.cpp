// cli.cpp: the designers' tools' command line (cli.h).
#include "cli.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/settings.h"

namespace tools {

// Wraps getopt_long so that the tools share one style of options, errors and exit status. A tool
// calls next() until it returns -1, then asks done() whether to stop with status(), and only then
// takes operands(). The scan position and the current value live in getopt's globals optind and
// optarg, so one scan runs at a time and a value must be read before the next call.
CommandLine::CommandLine(const char *tool, const char *usage, const char *help, const option *options)
    : tool_(tool), usage_(usage), help_(help) {
    for (const option *o = options; o && o->name; o++) options_.push_back(*o);
    options_.push_back({"help", no_argument, nullptr, HelpOption});
    options_.push_back({"version", no_argument, nullptr, VersionOption});
    // getopt_long needs this zeroed end entry; the loop above stops before copying the tool's own.
    options_.push_back({nullptr, 0, nullptr, 0});
    // ':' first: a missing value is told apart from an unknown option; no
    // short options at all, so that "-5" after an option is its value.
    shorts_ = ":";
    optind = 0;  // a fresh scan (glibc), also when a test parses twice
    // Silences getopt's own messages, as error() prints them in the tools' style.
    opterr = 0;
}

int CommandLine::next(int argc, char **argv) {
    if (done_) return -1;
    int index = -1;
    const int c = getopt_long(argc, argv, shorts_.c_str(), options_.data(), &index);
    // done_ stays false here, which tells a normal end from an error or an answered --help.
    if (c == -1) return -1;
    // The option's name; an unknown one as the user wrote it, without "=value".
    const std::string written = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    current_ = c != '?' && c != ':' && index >= 0 ? std::string("--") + options_[index].name
                                                  : written.substr(0, written.find('='));
    // getopt_long returns '?' both for an unknown option and for a value given to an option that
    // takes none. Looking the name up separates them: "--help=3" is cut to "--help", found in the
    // table, and reported as taking no value.
    if (c == '?') {
        for (const option &o : options_)
            if (o.name && current_ == std::string("--") + o.name && o.has_arg == no_argument) {
                error(current_ + " takes no value", written.c_str());
                return -1;
            }
        error("unknown option", current_.c_str());
        return -1;
    }
    if (c == ':') {
        error("missing value for", current_.c_str());
        return -1;
    }
    if (c == HelpOption) {
        fputs(help_, stdout);
        done_ = true;
        status_ = 0;
        return -1;
    }
    if (c == VersionOption) {
        printf("%s %s\n", tool_, DELVIRK_VERSION);
        done_ = true;
        status_ = 0;
        return -1;
    }
    return c;
}

std::vector<std::string> CommandLine::operands(int argc, char **argv) const {
    std::vector<std::string> rest;
    // glibc's scan normally moves operands behind the options, so those written between options
    // are found here too.
    for (int i = optind; i < argc; i++) rest.push_back(argv[i]);
    return rest;
}

int CommandLine::error(const std::string &what, const char *arg) {
    if (arg)
        fprintf(stderr, "%s: %s: %s\n", tool_, what.c_str(), arg);
    else
        fprintf(stderr, "%s: %s\n", tool_, what.c_str());
    fputs(usage_, stderr);
    done_ = true;
    status_ = ExitUsage;
    return ExitUsage;
}

bool CommandLine::number(long low, long high, long *out) {
    errno = 0;
    char *end = nullptr;
    const long v = strtol(optarg, &end, 10);
    // Each test catches a different fault: errno an overflow, end == optarg a value without
    // digits, *end trailing text as in "12x". *out is left untouched on failure.
    if (errno || end == optarg || *end || v < low || v > high) {
        error(current_ + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high),
              optarg);
        return false;
    }
    *out = v;
    return true;
}

bool CommandLine::real(double low, double high, double *out) {
    errno = 0;
    char *end = nullptr;
    const double v = strtod(optarg, &end);
    // strtod accepts "nan" and "inf"; a nan would pass both range comparisons, so isfinite must
    // refuse it.
    if (errno || end == optarg || *end || !std::isfinite(v) || v < low || v > high) {
        char range[96];
        snprintf(range, sizeof range, " takes a number from %.10g to %.10g", low, high);
        error(current_ + range, optarg);
        return false;
    }
    *out = v;
    return true;
}

}  // namespace tools
