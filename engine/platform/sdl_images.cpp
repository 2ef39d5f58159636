// The SDL2_image picture decoder (declared in engine/platform/sdl_images.h). It is built with the
// render module because it fills the assets module's PictureData, which the platform module does
// not link against.
#include "engine/platform/sdl_images.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "engine/assets/file_context.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Only a regular file of a picture's size is read (readRegularFile): never a FIFO or a device.
bool readAll(const std::string& file, std::string& text) {
    return assets::readRegularFile(file, assets::fileLimit::kPicture, text) == assets::FileRead::Ok;
}

SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

void rasterSizeOfSvg(float w, float h, int& rw, int& rh) {
    float scale = kSvgRasterScale;
    float longer = std::max(w, h);
    if (longer * scale > kSvgMaxSide) scale = kSvgMaxSide / longer;
    rw = std::max(1, int(std::lround(w * scale)));
    rh = std::max(1, int(std::lround(h * scale)));
}

}  // namespace

void SurfaceFree::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

std::shared_ptr<PictureData> measurePictureFile(const std::string& file) {
    auto d = std::make_shared<PictureData>();
    d->file = file;
    std::string why;
    if (readPictureHeader(file, d->width, d->height, &why)) {
        if (endsWith(file, ".svg")) {
            rasterSizeOfSvg(float(d->width), float(d->height), d->rasterWidth, d->rasterHeight);
        } else {
            d->rasterWidth = d->width;
            d->rasterHeight = d->height;
        }
        return d;
    }
    if (!endsWith(file, ".svg")) {
        logLine("picture file " + file + " cannot be read: " + why);
        return nullptr;
    }
    // No absolute size in the file: SDL2_image's own reading of it is the nominal size. Such a
    // picture is decoded once here to learn it.
    std::string text;
    SDL_Surface* natural = readAll(file, text)
                               ? IMG_Load_RW(SDL_RWFromConstMem(text.data(), int(text.size())), 1)
                               : nullptr;
    if (!natural) {
        logLine("picture file " + file + " cannot be decoded: " + IMG_GetError());
        return nullptr;
    }
    d->width = std::max(1, natural->w);
    d->height = std::max(1, natural->h);
    SDL_FreeSurface(natural);
    rasterSizeOfSvg(float(d->width), float(d->height), d->rasterWidth, d->rasterHeight);
    return d;
}

namespace {

// The pixels of a picture, or null with the reason in `why`. Logs nothing: workers call it too.
SurfacePtr decodeNow(const PictureData& pic, std::string& why) {
    auto fail = [&](const std::string& reason) {
        why = reason;
        return SurfacePtr();
    };
    if (pic.rasterWidth <= 0 || pic.rasterHeight <= 0 || pic.rasterWidth > kMaxPictureSide ||
        pic.rasterHeight > kMaxPictureSide)
        return fail("its size is beyond the limit");
    SDL_Surface* s = nullptr;
    if (endsWith(pic.file, ".svg")) {
        std::string text;
        if (!readAll(pic.file, text)) return fail("it cannot be read");
        SDL_RWops* src = SDL_RWFromConstMem(text.data(), int(text.size()));
        s = IMG_LoadSizedSVG_RW(src, pic.rasterWidth, pic.rasterHeight);  // it leaves it open
        SDL_RWclose(src);
    } else {
        // The header again: the file may have changed since it was measured, and the decoder must
        // never be handed a size it would try to allocate blindly.
        int w = 0, h = 0;
        std::string why;
        if (!readPictureHeader(pic.file, w, h, &why)) return fail(why);
        if (w != pic.rasterWidth || h != pic.rasterHeight)
            return fail("its size changed since it was loaded");
        std::string bytes;
        if (!readAll(pic.file, bytes)) return fail("it cannot be read");
        s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    }
    s = toRgba(s);
    if (!s) return fail(IMG_GetError());
    return SurfacePtr(s);
}

using Clock = std::chrono::steady_clock;

constexpr int kWorkers = 2;

// Decoding ahead: the jobs by picture serial, the queue of those not started, and the workers.
struct DecodeAhead {
    enum class State { Queued, Running, Done, Failed };
    struct Job {
        std::shared_ptr<const PictureData> picture;
        State state = State::Queued;
        SurfacePtr pixels;
        Clock::time_point since;  // queued, or made
        long long bytes = 0;
    };
    std::mutex m;
    std::condition_variable work, done;
    std::map<std::uint64_t, Job> jobs;
    std::deque<std::uint64_t> queue;
    long long bytes = 0;
    // When each picture's pixels were last handed out: the renderer likely still holds them.
    std::map<std::uint64_t, Clock::time_point> handedOut;
    std::vector<std::thread> workers;
    bool on = false, stopping = false;

    ~DecodeAhead() { stop(); }

    static long long bytesOf(const PictureData& p) {
        return (long long)p.rasterWidth * p.rasterHeight * 4;
    }

    // Lets go of what has waited too long (the lock held).
    void expire(Clock::time_point now) {
        const auto limit = std::chrono::duration<double>(kDecodeAheadSeconds);
        for (auto it = jobs.begin(); it != jobs.end();) {
            const bool stale = it->second.state == State::Done || it->second.state == State::Failed;
            if (stale && now - it->second.since > limit) {
                bytes -= it->second.bytes;
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
        const auto held = std::chrono::duration<double>(kHeldSeconds);
        for (auto it = handedOut.begin(); it != handedOut.end();)
            it = now - it->second > held ? handedOut.erase(it) : std::next(it);
    }

    void request(const std::vector<Picture>& pictures) {
        std::lock_guard<std::mutex> lock(m);
        if (!on) return;
        const auto now = Clock::now();
        expire(now);
        for (const Picture& p : pictures) {
            const PictureData* d = p.data();
            if (!d || d->serial == 0 || jobs.count(d->serial) || handedOut.count(d->serial))
                continue;
            const long long b = bytesOf(*d);
            if (bytes + b > kDecodeAheadBudget) continue;
            // The picture's data lives as long as the picture cache holds it; the job keeps its own
            // share, as the cache may be cleared meanwhile.
            Job job;
            job.picture = std::make_shared<const PictureData>(*d);
            job.since = now;
            job.bytes = b;
            bytes += b;
            jobs.emplace(d->serial, std::move(job));
            queue.push_back(d->serial);
        }
        work.notify_all();
    }

    void run() {
        std::unique_lock<std::mutex> lock(m);
        while (!stopping) {
            work.wait_for(lock, std::chrono::milliseconds(500),
                          [&] { return stopping || !queue.empty(); });
            expire(Clock::now());
            if (stopping || queue.empty()) continue;
            const std::uint64_t serial = queue.front();
            queue.pop_front();
            Job& job = jobs.at(serial);
            job.state = State::Running;
            std::shared_ptr<const PictureData> picture = job.picture;
            lock.unlock();
            std::string why;
            SurfacePtr pixels = decodeNow(*picture, why);
            lock.lock();
            Job& made = jobs.at(serial);  // only the worker running a job removes it
            made.state = pixels ? State::Done : State::Failed;
            made.pixels = std::move(pixels);
            made.since = Clock::now();
            done.notify_all();
        }
    }

    // The pixels made ahead for `pic`, waiting for a worker that is making them; null when none
    // were (the caller decodes). A job not started yet is taken off the queue.
    SurfacePtr take(const PictureData& pic) {
        std::unique_lock<std::mutex> lock(m);
        if (!on) return nullptr;
        handedOut[pic.serial] = Clock::now();
        auto it = jobs.find(pic.serial);
        if (it == jobs.end()) return nullptr;
        if (it->second.state == State::Queued) {
            queue.erase(std::find(queue.begin(), queue.end(), pic.serial));
            bytes -= it->second.bytes;
            jobs.erase(it);
            return nullptr;
        }
        done.wait(lock, [&] {
            auto j = jobs.find(pic.serial);
            return j == jobs.end() || j->second.state != State::Running;
        });
        it = jobs.find(pic.serial);
        if (it == jobs.end()) return nullptr;
        SurfacePtr pixels = std::move(it->second.pixels);
        bytes -= it->second.bytes;
        jobs.erase(it);
        return pixels;
    }

    void start() {
#ifdef __EMSCRIPTEN__
        return;  // the browser build has no threads to spare: it decodes as it draws
#endif
        std::lock_guard<std::mutex> lock(m);
        if (on) return;
        on = true;
        stopping = false;
        // Two workers: enough to make a scene's pictures over a frame or two, few enough to leave
        // the cores to the frame itself.
        for (int i = 0; i < kWorkers; ++i) workers.emplace_back([this] { run(); });
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(m);
            if (!on) return;
            on = false;
            stopping = true;
        }
        work.notify_all();
        for (std::thread& t : workers) t.join();
        workers.clear();
        std::lock_guard<std::mutex> lock(m);
        jobs.clear();
        queue.clear();
        bytes = 0;
        handedOut.clear();
    }
};

// The pictures the graphics of an active object and its active children show, in hierarchy
// order (about the order they are drawn in), each once.
void picturesShownUnder(const Object& o, std::vector<Picture>& out) {
    if (!o.activeSelf()) return;
    auto add = [&](const Picture& p) {
        if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    if (const auto* image = o.getComponent<Image>(); image && image->enabled()) add(image->sprite);
    if (const auto* raw = o.getComponent<RawImage>(); raw && raw->enabled()) add(raw->texture);
    if (const auto* sprite = o.getComponent<SpriteRenderer>(); sprite && sprite->enabled())
        add(sprite->picture);
    for (const auto& child : o.children()) picturesShownUnder(*child, out);
}

DecodeAhead& ahead() {
    static DecodeAhead a;
    return a;
}

}  // namespace

SurfacePtr decodePicturePixels(const PictureData& pic) {
    if (SurfacePtr made = ahead().take(pic)) return made;
    std::string why;
    SurfacePtr pixels = decodeNow(pic, why);
    if (!pixels) logLine("picture file " + pic.file + " cannot be decoded: " + why);
    return pixels;
}

void setDecodeAhead(bool on) {
    if (on) {
        ahead().start();
        assets::setSceneBuiltListener([](Scene& scene) {
            std::vector<Picture> shown;
            for (const auto& root : scene.roots()) picturesShownUnder(*root, shown);
            ahead().request(shown);
        });
    } else {
        assets::setSceneBuiltListener({});
        ahead().stop();
    }
}

long long decodedAheadBytes() {
    std::lock_guard<std::mutex> lock(ahead().m);
    return ahead().bytes;
}

void installSdlPictureDecoder() {
#ifdef __GLIBC__
    // Decoded pictures, their levels and frames are large blocks that live a short while: from
    // their own mappings they go back to the system when freed, instead of leaving the heap at the
    // high-water mark of everything ever decoded.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
    setPictureDecoder(&measurePictureFile);
}

}  // namespace engine
