#include "game/cleaning/Scrape.h"
#include <cmath>
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/paint/ScreenPainter.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/screen/Screen.h"
#include "game/progression/MenuManager.h"
#include "game/cleaning/SimController.h"
#include "game/state/SaveManager.h"

using namespace engine;

Scrape* Scrape::instance = nullptr;

namespace {
bool SavedVibrationOn() { return SaveManager::Instance && SaveManager::Instance->state.vibrationOn; }

// Whether this frame's press went to a button: a tap on a choice or on "Back" is no stroke, and
// the tool stays where it rests instead of jumping under the finger.
bool PressOnControl() {
    auto* events = Engine::HasCurrent() ? Engine::Current().Service<EventSystem>() : nullptr;
    for (Transform* t = events && events->pressedObject() ? events->pressedObject()->transform() : nullptr; t;
         t = t->parent())
        if (t->gameObject()->GetComponent<Button>() || t->gameObject()->GetComponent<Toggle>()) return true;
    return false;
}

bool SettingsPanelShown() {
    return MenuManager::instance && MenuManager::instance->settingsGo &&
           MenuManager::instance->settingsGo->activeInHierarchy();
}
}  // namespace

void Scrape::OnEnable() {
    instance = this;
    if (SavedVibrationOn()) Vibration::Vibrate();
    transform()->SetPosition(kRestPosition);
    particleOn = true;
    vibrationOn = SavedVibrationOn();
    Camera* cam = Camera::main();
    // Kept as the depth for ScreenToWorldPoint in Move, so the tool tracks the finger at the
    // distance of its rest position.
    _camDist = cam ? glm::length(cam->transform()->position() - kRestPosition) : 0.0f;
    _originalForward = transform()->forward();
    _ps = particleGo ? particleGo->GetComponentInChildren<ParticleSystem>(true) : nullptr;
    if (particleGo) particleGo->SetActive(true);
    StartCoroutine(Init());
}

void Scrape::EndStroke() {
    if (screenPainter) screenPainter->EndStroke();
}

void Scrape::OnDisable() {
    EndStroke();
    // Another tool may have registered itself already; only the tool's own entry is cleared.
    if (instance == this) instance = nullptr;
}

void Scrape::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Scrape::SetPos() {
    transform()->SetPosition(kRestPosition);
    StartCoroutine(Init());
}

Routine Scrape::Init() {
    // The finger cannot drag a freshly shown tool: the rest position wins for a moment, because
    // routines resume after the frame's move.
    float elapsed = 0.0f;
    while (elapsed < kRestSeconds) {
        elapsed += Time::deltaTime();
        transform()->SetPosition(kRestPosition);
        co_await NextFrame();
    }
}

void Scrape::Update() {
    if (obj) obj->SetActive(true);
    if (!controller || !controller->canDoTask || SettingsPanelShown()) {
        EndStroke();
        return;
    }
    if (Input::GetMouseButtonDown(0)) _pressOnControl = PressOnControl();
    if (_pressOnControl) {
        // The lift that ends a press on a button is the button's too: its point moves no tool.
        if (!Input::GetMouseButton(0)) _pressOnControl = false;
        EndStroke();
        return;
    }
    // A new touch never joins the last one's trail.
    if (Input::GetMouseButtonDown(0)) EndStroke();
    // The finger's way this frame: each of its points in order, from where it went down to where
    // it lifted (a finger lifting where it already was adds nothing); a finger held still stays
    // where it is.
    way.clear();
    for (const PointerSample& sample : Input::pointerSamples()) {
        if (sample.kind == PointerSample::Kind::Up && sample.position == lastPoint) continue;
        way.push_back(sample.position);
        lastPoint = sample.position;
    }
    if (way.empty() && Input::GetMouseButton(0)) way.push_back(lastPoint = Input::mousePosition());
    Move(way);
    if (!Input::GetMouseButton(0)) EndStroke();
    if (Input::GetMouseButton(0) && obj && obj->activeInHierarchy()) controller->taskStarted = true;
}

// Builds a rotation whose z axis is the given direction; the length does not matter, and a
// near-zero vector keeps the old rotation.
void Scrape::SetForward(glm::vec3 direction) {
    float len = glm::length(direction);
    if (len < 1e-6f) return;
    glm::vec3 z = direction / len;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // For a nearly vertical direction the cross product with world up would vanish, so a z axis
    // serves as up instead.
    if (std::abs(glm::dot(z, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, z.y > 0.0f ? -1.0f : 1.0f);
    glm::vec3 x = glm::normalize(glm::cross(up, z));
    glm::vec3 y = glm::cross(z, x);
    transform()->SetRotation(glm::quat_cast(glm::mat3(x, y, z)));
}

void Scrape::Move(const std::vector<glm::vec2>& way) {
    Camera* cam = Camera::main();
    if (!cam || way.empty()) return;
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    RaycastHit hit;
    bool onGrave = false;
    glm::vec2 p(0.0f);
    for (glm::vec2 finger : way) {
        p = finger + scraperOffset * screen;
        onGrave = Physics::Raycast(cam->ScreenPointToRay(p), hit, INFINITY, layerMask);
        if (onGrave) {
            const glm::vec2 q = glm::vec2(cam->WorldToScreenPoint(hit.point)) + paintOffset * screen;
            if (screenPainter) screenPainter->StrokeTo(q);
            // A loose object the tool touches starts to fall.
            if (hit.collider)
                if (auto* body = hit.collider->GetComponent<Rigidbody>()) body->useGravity = true;
        } else if (screenPainter) {
            // Off the grave the finger's way goes on: a flick from beside the stone across it
            // washes the part that crosses the stone (the painter's own ray finds nothing out here).
            screenPainter->StrokeTo(p + paintOffset * screen);
        }
    }
    // The tool leans, sprays and buzzes where the finger is now, once a frame.
    if (onGrave) {
        SetForward(glm::mix(transform()->forward(), hit.normal, 0.1f));
        Feedback();
    } else {
        SetForward(_originalForward);
        if (_ps) _ps->Stop();
    }
    glm::vec3 at = cam->ScreenToWorldPoint({p.x, p.y, _camDist});
    at.z = 2.0f;
    transform()->SetPosition(at);
}

void Scrape::Feedback() {
    if (!particleGo || !particleOn || !obj || !obj->activeInHierarchy()) {
        if (particleGo) particleGo->SetActive(false);
        return;
    }
    // Leaving the grave stops the particles, so they are restarted on the next contact.
    if (_ps && (!_ps->isPlaying() || !_ps->isEmitting())) _ps->Play();
    if (!vibrationOn) return;
    // A finger held still on the stone does not vibrate; it has to have moved in this frame.
    if (Input::touchCount() > 0 && glm::length(Input::GetTouch(0).deltaPosition) > 0.3f) Vibration::Vibrate(100);
}
