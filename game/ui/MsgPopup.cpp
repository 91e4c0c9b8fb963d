/*
 * Shows one message at a time on a panel that starts hidden, with a coroutine that hides it after
 * the wait.
 */
#include "game/ui/MsgPopup.h"
#include "engine/app/Log.h"
#include "game/ui/PresentationRecord.h"

MsgPopup* MsgPopup::instance = nullptr;

void MsgPopup::Awake() { instance = this; }

void MsgPopup::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MsgPopup::OnEnable() {
    if (msgPopup) msgPopup->SetActive(false);
}

void MsgPopup::OnDisable() { StopAllCoroutines(); }

void MsgPopup::ShowMsg(const std::string& msg, double seconds) {
    if (!msgPopup || !msgText) {
        engine::Debug::LogError("MsgPopup:: msgPopup and msgText must be set in the scene; \"" + msg + "\" is not shown");
        return;
    }
    msgText->text = msg;
    PresentationRecord::AddPopup(msg);
    // The earlier wait must end first: a one-second message followed 0.6 seconds later by another
    // would otherwise hide the second after 0.4 seconds.
    StopAllCoroutines();
    StartCoroutine(ShowMsgCo(seconds));
}

engine::Routine MsgPopup::ShowMsgCo(double seconds) {
    msgPopup->SetActive(true);
    co_await engine::Wait(seconds);
    msgPopup->SetActive(false);
}
