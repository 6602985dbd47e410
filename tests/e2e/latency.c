// SPDX-License-Identifier: GPL-2.0-or-later
/* latency.c: what a player waits for, measured from outside the game.
 *
 *   e2e-latency keys N WINDOW_ID [SEED [QUIET]]
 *                                    N keys (l, h, l, h ...) sent with XTest;
 *                                    for each, the time until the window is
 *                                    first damaged (the new picture arrives)
 *   e2e-latency start N DIR PROGRAM  N starts of PROGRAM in DIR; for each, the
 *                                    time until a window named "Delvirk"
 *                                    shows something other than black
 *
 * Prints one line: "<what>: min / median / max ms over N", for keys followed by
 * the share of keys over 8 ms (half a refresh) and over 16.7 ms (a refresh).
 * Between keys it waits until the window has been quiet for QUIET ms (default
 * 150, so that one key's animation does not count for the next; a few ms give
 * the keys of a fast typist, which meet what the game does right after a
 * picture), and then a further random 0-10 ms (seeded by SEED, default 1, so a
 * run can be repeated): the game's library works on a 10 ms tick, and keys
 * sent at a fixed distance after a picture would all meet the same point of
 * it, where a player's keys come at any moment. Xlib, XTest and DAMAGE only.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int damage_base;

/* Waits up to timeout ms for a damage event; returns 1 when one came. */
static int wait_damage(Display *d, double timeout) {
    double end = now_ms() + timeout;
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damage_base + XDamageNotify) return 1;
        }
        double left = end - now_ms();
        if (left <= 0) return 0;
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, (int)(left + 1));
    }
}

/* A window that went away between two requests is not a failure here. */
static int ignore_error(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0;
}

static int compare(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static void report(const char *what, double *t, int n) {
    qsort(t, (size_t)n, sizeof *t, compare);
    printf("%s: %.1f / %.1f / %.1f ms over %d", what, t[0], t[n / 2], t[n - 1], n);
}

/* The share of the n times above limit ms, in per cent. */
static double share_over(const double *t, int n, double limit) {
    int over = 0;
    for (int i = 0; i < n; i++) over += t[i] > limit;
    return 100.0 * over / n;
}

/* A pause of ms milliseconds, resumed when a signal cuts it short. */
static void pause_ms(double ms) {
    struct timespec p = {(time_t)(ms / 1000), (long)((ms - 1000 * (time_t)(ms / 1000)) * 1e6)};
    while (nanosleep(&p, &p) != 0 && errno == EINTR) {}
}

static Damage watch(Display *d, Window w) {
    Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    XSync(d, False);
    return damage;
}

static void quiet(Display *d, Damage damage, double ms) {
    do XDamageSubtract(d, damage, None, None);
    while (wait_damage(d, ms));
    XDamageSubtract(d, damage, None, None);
    XSync(d, False);
}

static int measure_keys(Display *d, int n, Window w, unsigned seed, double quietMs) {
    srand(seed);
    Damage damage = watch(d, w);
    KeyCode keys[2] = {XKeysymToKeycode(d, XK_l), XKeysymToKeycode(d, XK_h)};
    double *t = calloc((size_t)n, sizeof *t);
    int got = 0;
    quiet(d, damage, quietMs);
    for (int i = 0; i < n; i++) {
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
        XSync(d, False);
        pause_ms(10.0 * rand() / RAND_MAX);
        double start = now_ms();
        XTestFakeKeyEvent(d, keys[i % 2], True, CurrentTime);
        XTestFakeKeyEvent(d, keys[i % 2], False, CurrentTime);
        XFlush(d);
        if (!wait_damage(d, 1000)) {
            fprintf(stderr, "key %d: no new picture within 1 s\n", i);
            continue;
        }
        t[got++] = now_ms() - start;
        quiet(d, damage, quietMs);
    }
    if (got == 0) return 1;
    report("key to picture", t, got);
    printf(", %.1f %% over 8 ms, %.1f %% over 16.7 ms\n", share_over(t, got, 8.0), share_over(t, got, 16.7));
    return 0;
}

static int window_named(Display *d, Window w, const char *name) {
    char *title = NULL;
    int found = XFetchName(d, w, &title) && title && strcmp(title, name) == 0;
    if (title) XFree(title);
    return found;
}

/* Does the window show a picture on its middle row: at least four colours
 * (an empty window shows the server's background, black or a two-colour
 * weave)? */
static int shows_something(Display *d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    XImage *row = XGetImage(d, w, 0, a.height / 2, (unsigned)a.width, 1, AllPlanes, ZPixmap);
    if (!row) return 0;
    unsigned long seen[4];
    int colours = 0;
    for (int x = 0; x < a.width && colours < 4; x++) {
        unsigned long p = XGetPixel(row, x, 0);
        int known = 0;
        for (int k = 0; k < colours; k++) known |= seen[k] == p;
        if (!known) seen[colours++] = p;
    }
    XDestroyImage(row);
    return colours >= 4;
}

static int measure_starts(Display *d, int n, const char *dir, char **argv) {
    double *t = calloc((size_t)n, sizeof *t);
    int got = 0;
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    for (int i = 0; i < n; i++) {
        XSync(d, True);
        double start = now_ms();
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir) != 0) _exit(127);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execv(argv[0], argv);
            _exit(127);
        }
        Window game = None;
        Damage damage = None;
        double shown = -1;
        while (shown < 0 && now_ms() - start < 10000) {
            if (game == None) {
                Window r, p, *children = NULL;
                unsigned count = 0;
                if (XQueryTree(d, root, &r, &p, &children, &count)) {
                    for (unsigned k = 0; k < count && game == None; k++)
                        if (window_named(d, children[k], "Delvirk")) game = children[k];
                    if (children) XFree(children);
                }
                if (game != None) damage = watch(d, game);
            }
            if (game != None && shows_something(d, game)) {
                shown = now_ms() - start;
                break;
            }
            if (game != None) {
                XDamageSubtract(d, damage, None, None);
                wait_damage(d, 20);
            } else {
                struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
                poll(&p, 1, 1);
                while (XPending(d)) {
                    XEvent e;
                    XNextEvent(d, &e);
                }
            }
        }
        kill(pid, SIGTERM);
        waitpid(pid, NULL, 0);
        if (damage != None) XDamageDestroy(d, damage);
        XSync(d, True);
        if (shown < 0) {
            fprintf(stderr, "start %d: no picture within 10 s\n", i);
            continue;
        }
        t[got++] = shown;
    }
    if (got == 0) return 1;
    report("start to cover", t, got);
    printf("\n");
    return 0;
}

int main(int argc, char **argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: e2e-latency keys N WINDOW [SEED [QUIET]] | start N DIR PROGRAM [ARG...]\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    int event, error, major, minor;
    if (!d || !XDamageQueryExtension(d, &damage_base, &error) ||
        !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        fprintf(stderr, "e2e-latency: no display with DAMAGE and XTest\n");
        return 2;
    }
    XSetErrorHandler(ignore_error);
    int n = atoi(argv[2]);
    if (n < 1) n = 1;
    if (strcmp(argv[1], "keys") == 0)
        return measure_keys(d, n, (Window)strtoul(argv[3], NULL, 0),
                            argc >= 5 ? (unsigned)strtoul(argv[4], NULL, 0) : 1u,
                            argc >= 6 ? atof(argv[5]) : 150.0);
    if (strcmp(argv[1], "start") == 0 && argc >= 5) return measure_starts(d, n, argv[3], argv + 4);
    fprintf(stderr, "e2e-latency: unknown measurement %s\n", argv[1]);
    return 2;
}
