/*
 * Serves the program's requests to its host with SDL calls, files and links, and traces what was
 * done. Links, composed mail and the rating prompt all end in openURL, where headless runs stop
 * and where a failed opening becomes an exception: the mail path lets it pass to the caller, the
 * rating prompt catches it. The rating part sees the platform only through the PlatformServices
 * interface and keeps its launch count and last prompt time in the settings store named by its
 * options. The application id and both thresholds must be set before applicationLaunched, which
 * may prompt at once.
 */
#include "sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/SharedObject.h"
#include "sdl/Renderer.h"

namespace fs = std::filesystem;

namespace rt::sdl {

SdlPlatform::SdlPlatform(TraceLog& trace, PlatformOptions options) : trace_(trace), options_(std::move(options)) {}

void SdlPlatform::openURL(const std::string& url, const std::string& target) {
    // The headless test comes before the opener is chosen, so even an opener set through setOpener
    // is not called in a headless run.
    if (options_.headless) {
        trace_.line("link " + url + " " + target + " (headless: not opened)");
        return;
    }
    int rc = opener_ ? opener_(url) : SDL_OpenURL(url.c_str());
    // Both openers return 0 on success, so one test serves them; SDL_GetError has a reason only
    // for SDL's own.
    if (rc != 0) {
        std::string why = opener_ ? "opener failed" : SDL_GetError();
        trace_.line("link " + url + " " + target + " failed: " + why);
        throw std::runtime_error("cannot open " + url + ": " + why);
    }
    trace_.line("link " + url + " " + target + " opened");
}

std::string SdlPlatform::platform() const {
    if (!options_.platform.empty()) return options_.platform;
    return SDL_GetPlatform();
}

void SdlPlatform::keepAwake(bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    trace_.line(std::string("platform keepAwake ") + (on ? "on" : "off"));
}

void SdlPlatform::exitApp() {
    // Only raises the flag behind exitRequested; nothing is shut down here, so the caller's loop
    // has to look at it.
    exit_ = true;
    trace_.line("platform exit");
}

void SdlPlatform::setTouchPointInput() {
    trace_.line("platform touchPointInput (desktop: mouse and touch both give pointer events)");
}

void SdlPlatform::setShowAllScaling() {
    trace_.line("platform showAll (the whole canvas fits the window, letterboxed)");
}

void SdlPlatform::showKeyboard(bool show) {
    // A repeated request ends here, so SDL and the trace see one call for each real change.
    if (show == keyboard_) return;
    keyboard_ = show;
    if (show) SDL_StartTextInput();
    else SDL_StopTextInput();
    trace_.line(std::string("platform keyboard ") + (show ? "show" : "hide"));
}

void SdlPlatform::initNativeCore() { trace_.line("platform initNativeCore (desktop: nothing to start)"); }

namespace {

// A file made new, never one that stood there and never through a link; -1
// when the name is taken (errno EEXIST) or the file cannot be made.
int createFresh(const fs::path& p) {
    // O_EXCL makes the test for a free name and the creation one step, so two processes that share
    // a folder cannot both get the same number.
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Takes over fd: it is closed by hand when fdopen fails and by fclose otherwise, so the caller
// must not close it again.
bool writeText(int fd, const std::string& text) {
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first in the expression so that it runs even after a short write. It also
    // flushes the buffer, so a full disk may show only here.
    return std::fclose(f) == 0 && ok;
}

bool writePng(int fd, const BitmapData& bitmap) {
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        return false;
    }
    // SDL_TRUE hands the FILE over to the SDL stream. Only when no stream was made is it still
    // ours to close.
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw) {
        std::fclose(f);
        return false;
    }
    return savePng(bitmap, rw);
}

}  // namespace

void SdlPlatform::share(const std::string& text, std::shared_ptr<BitmapData> picture, const std::string& link) {
    std::string dir = options_.shareDir;
    std::string txtPath, pngPath;
    std::error_code ec;
    // With an error code this does not throw on a file system error; a folder that cannot be made
    // skips the files and still leaves the clipboard and the trace.
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (!dir.empty() && !ec) {
        // The first number whose text and picture names are both free; a
        // name taken by anything, a dangling link included, is skipped.
        for (int n = 1; n < 100000; ++n) {
            std::string stem = "share-" + std::to_string(n);
            fs::path txt = fs::path(dir) / (stem + ".txt"), png = fs::path(dir) / (stem + ".png");
            int tfd = createFresh(txt);
            if (tfd < 0) {
                // Only a taken name is worth another number. Any other error, such as a folder
                // without write permission, would come back for each of them.
                if (errno == EEXIST) continue;
                break;
            }
            int pfd = picture ? createFresh(png) : -1;
            if (picture && pfd < 0) {
                // Kept before the close and unlink below, which may change errno.
                int why = errno;
                ::close(tfd);
                ::unlink(txt.c_str());
                // With share-3.png alone in the folder, share-3.txt is made, removed again here,
                // and share-4 is tried.
                if (why == EEXIST) continue;
                break;
            }
            bool textOk = writeText(tfd, text + "\n" + link + "\n");
            // Saved before the picture is written, which may overwrite errno; the picture's own
            // error is taken only when the text went well. The picture is written even after a
            // failed text, because writePng is also what closes pfd.
            int why = errno;
            bool pictureOk = pfd < 0 || writePng(pfd, *picture);
            if (textOk && !pictureOk) why = errno;
            if (textOk && pictureOk) {
                txtPath = txt.string();
                if (pfd >= 0) pngPath = png.string();
            } else {
                // A share is its text and its picture, or nothing.
                ::unlink(txt.c_str());
                if (pfd >= 0) ::unlink(png.c_str());
                std::fprintf(stderr, "tiravel: cannot write the share %s (%s); nothing is kept\n",
                             (fs::path(dir) / stem).c_str(), std::strerror(why ? why : EIO));
            }
            // Once both files could be created the search is over: a failed write is not tried
            // again under the next number.
            break;
        }
    }
    // Text "Look" with link "L" becomes "Look", a line break and "L"; text that already contains
    // the link is copied as it is.
    std::string clip = link.empty() || text.find(link) != std::string::npos ? text : text + "\n" + link;
    bool clipboard = SDL_SetClipboardText(clip.c_str()) == 0;
    std::string size = picture ? std::to_string(picture->width) + "x" + std::to_string(picture->height) : "none";
    trace_.line("share (desktop: no share sheet) text \"" + text + "\" link " + link + " picture " + size +
                " written " + (txtPath.empty() ? "nothing" : txtPath) + (pngPath.empty() ? "" : " " + pngPath) +
                " clipboard " + (clipboard ? "set" : "unavailable"));
}

std::string percentEncode(const std::string& s, const std::string& keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that bytes from 0x80 up give indexes 0 to 15 into hex. UTF-8 is encoded
    // byte by byte: the two bytes C3 A9 become %C3%A9, and a space becomes %20.
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || (c && keep.find(char(c)) != std::string::npos);
        if (plain) out.push_back(char(c));
        else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string mailtoLink(const std::string& to, const std::string& subject, const std::string& body,
                       const std::string& cc, const std::string& bcc) {
    std::string url = "mailto:" + percentEncode(to, "@");
    // The first field added takes the '?', later ones '&'. Subject "Hi there" with an empty body
    // gives ?subject=Hi%20there&body=, while an empty cc or bcc adds nothing.
    char sep = '?';
    auto add = [&](const char* k, const std::string& v, bool always) {
        if (v.empty() && !always) return;
        url += sep;
        url += k;
        url += "=" + percentEncode(v);
        sep = '&';
    };
    add("subject", subject, true);
    add("body", body, true);
    add("cc", cc, false);
    add("bcc", bcc, false);
    return url;
}

void SdlPlatform::composeMail(const std::string& to, const std::string& subject, const std::string& body,
                              const std::string& cc, const std::string& bcc,
                              const std::vector<std::string>& attachments, bool html) {
    std::string url = mailtoLink(to, subject, body, cc, bcc);
    // Traced before openURL, which may throw. The html flag and the attachments go no further than
    // this line.
    trace_.line("mail (desktop: a mailto: link) " + url + (html ? " html" : "") +
                (attachments.empty() ? "" : " attachments " + std::to_string(attachments.size()) + " not attached"));
    openURL(url, "_blank");
}

// --- rating

DesktopRating::DesktopRating(PlatformServices& platform, TraceLog& trace, RatingOptions options)
    : platform_(platform), trace_(trace), options_(std::move(options)) {}

double DesktopRating::now() const { return options_.nowSeconds ? options_.nowSeconds() : double(std::time(nullptr)); }

// Any platform name but "iOS" gives "google", desktop names included, so PlatformOptions::platform
// also decides which store page opens.
std::string DesktopRating::installerStore() const { return platform_.platform() == "iOS" ? "apple" : "google"; }

void DesktopRating::setApplicationId(const std::string& platformImpl, const std::string& id) {
    id_ = id;
    trace_.line("rating id " + platformImpl + " " + id);
}

void DesktopRating::retrieveApplicationId(std::function<void(const std::string&)> onId) {
    // Calls back before returning, with an empty string if no id was set.
    if (onId) onId(id_);
}

void DesktopRating::setLaunchesUntilPrompt(int n) { launchesUntilPrompt_ = n; }
void DesktopRating::setDaysUntilReminder(int n) { daysUntilReminder_ = n; }

std::string DesktopRating::storePage() const {
    if (installerStore() == "apple") return options_.appStorePrefix + percentEncode(id_);
    return options_.googlePlayDetails + "?id=" + percentEncode(id_);
}

void DesktopRating::applicationLaunched() {
    auto so = SharedObject::getLocal(options_.storeName);
    if (!so) return;
    auto& d = so->data;
    // A count this program did not write (negative, not a whole number) starts
    // again from nothing; one past the cap stays at the cap.
    long long stored = 0;
    // The unsigned case is tested first because an unsigned number also counts as an integer, and
    // a huge one could turn negative when read as signed. A stored -4 counts as 0, and so do 2.5
    // and "7".
    if (auto it = d.find("launches"); it != d.end()) {
        if (it->is_number_unsigned())
            stored = it->get<unsigned long long>() > kMaxLaunches ? kMaxLaunches : it->get<long long>();
        else if (it->is_number_integer()) stored = std::clamp<long long>(it->get<long long>(), 0, kMaxLaunches);
    }
    // At the cap, 1000000 + 1 is brought back to 1000000 before the value is narrowed to int.
    launches_ = int(std::min<long long>(stored + 1, kMaxLaunches));
    d["launches"] = launches_;
    bool flushed = so->flush();
    double last = d.contains("lastPrompt") && d["lastPrompt"].is_number() ? d["lastPrompt"].get<double>() : -1;
    // A last time below 0 means no prompt yet. With 7 days the wait is 604800 seconds. The count
    // is not reset by a prompt, so past the threshold only this wait holds the next one back.
    bool reminderPassed = last < 0 || now() - last >= double(daysUntilReminder_) * 86400.0;
    trace_.line("rating launch " + std::to_string(launches_) + " of " + std::to_string(launchesUntilPrompt_) +
                (flushed ? " stored" : " not stored"));
    if (launches_ >= launchesUntilPrompt_ && reminderPassed) showRatingDialog();
}

// Can be called directly, and then checks neither the launches nor the days.
void DesktopRating::showRatingDialog() {
    std::string url = storePage();
    trace_.line("rating prompt (desktop: opens the store page) " + url);
    try {
        platform_.openURL(url, "_blank");
    } catch (const std::exception& e) {
        // The exception stops here, so the prompt time below is stored even when the page did not
        // open and the next launch does not prompt again at once.
        trace_.line(std::string("rating prompt failed: ") + e.what());
    }
    if (auto so = SharedObject::getLocal(options_.storeName)) {
        so->data["lastPrompt"] = now();
        so->flush();
    }
}

}  // namespace rt::sdl
