#include "engine/platform/web/WebPlatformServices.h"
#include <emscripten/emscripten.h>
#include <filesystem>

namespace {

engine::WebPlatformServices* current = nullptr;

EM_JS(int, gc_vibrate, (int milliseconds), {
    try {
        return typeof navigator.vibrate === "function" && navigator.vibrate(milliseconds) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The file, read from the page's file system, as the player gets it: through the share sheet
// where the browser can share such a file (a phone), else as a download. A share sheet the player
// closes has not given them the picture; a download the browser took has.
EM_JS(void, gc_offer_file, (int id, const char* pathText, const char* nameText, const char* typeText), {
    var path = UTF8ToString(pathText), name = UTF8ToString(nameText), type = UTF8ToString(typeText);
    var answer = function (reached, why) {
        var n = lengthBytesUTF8(why) + 1, p = _malloc(n);
        stringToUTF8(why, p, n);
        _gc_offer_answered(id, reached ? 1 : 0, p);
        _free(p);
    };
    var download = function (blob) {
        var url = URL.createObjectURL(blob);
        var link = document.createElement("a");
        link.href = url;
        link.download = name;
        link.style.display = "none";
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The browser reads the address when the download starts, which may take a moment.
        setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    };
    try {
        var bytes = FS.readFile(path);
        var blob = new Blob([bytes], { type: type });
        var file = typeof File === "function" ? new File([blob], name, { type: type }) : null;
        if (file && navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
            navigator.share({ files: [file], title: name }).then(function () { answer(true, ""); }, function (e) {
                if (e && e.name === "AbortError") { answer(false, "the share sheet was closed"); return; }
                // A share the browser refused (no gesture left, say): the download still works.
                try { download(blob); answer(true, ""); } catch (e2) { answer(false, String(e2 && e2.message || e2)); }
            });
            return;
        }
        download(blob);
        setTimeout(function () { answer(true, ""); }, 0);
    } catch (e) {
        var why = String(e && (e.message || e.name) || e);
        setTimeout(function () { answer(false, why); }, 0);
    }
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void gc_offer_answered(int id, int reached, const char* why) {
    engine::WebPlatformServices::Answered(id, reached != 0, why ? why : "");
}

namespace engine {

WebPlatformServices::WebPlatformServices(Engine& e, PlatformServices* o) : engine(e), opener(o) {
    current = this;
    hook = engine.AddFrameHook(Engine::HookStage::Input, [this] { Deliver(); });
}

WebPlatformServices::~WebPlatformServices() {
    engine.RemoveFrameHook(hook);
    if (current == this) current = nullptr;
}

bool WebPlatformServices::OpenURL(const std::string& url) {
    RecordingPlatformServices::OpenURL(url);
    return opener ? opener->OpenURL(url) : false;
}

void WebPlatformServices::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    RecordingPlatformServices::Vibrate(milliseconds);
    gc_vibrate(milliseconds);
}

void WebPlatformServices::OfferFile(const std::string& path, const std::string& type, Offered reached) {
    offeredFiles.push_back(path);
    const int id = nextOffer++;
    waiting.emplace(id, std::move(reached));
    gc_offer_file(id, path.c_str(), std::filesystem::path(path).filename().string().c_str(), type.c_str());
}

void WebPlatformServices::Answered(int id, bool reached, const std::string& why) {
    if (current) current->answers.push_back({id, reached, why});
}

// In a frame, where the game may show its popups and play its sounds.
void WebPlatformServices::Deliver() {
    auto ready = std::move(answers);
    answers.clear();
    for (Answer& a : ready) {
        auto it = waiting.find(a.id);
        if (it == waiting.end()) continue;
        Offered reached = std::move(it->second);
        waiting.erase(it);
        reached(a.reached, a.why);
    }
}

}  // namespace engine
