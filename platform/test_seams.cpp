#include "platform/test_seams.h"

#include "platform/messages.h"
#include "platform/win_app.h"

namespace test_seams {
namespace {

int DefaultAnswer(UINT type) {
    if ((type & MB_TYPEMASK) != MB_YESNO) {
        return IDOK;
    }
    return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDNO : IDYES;
}

}  // namespace

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(MessageBoxService::Replace(this)) {}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    MessageBoxService::Replace(m_previous);
}

void ScriptedMessageBoxes::QueueAnswers(std::initializer_list<int> answers) {
    m_answers.insert(m_answers.end(), answers);
}

int ScriptedMessageBoxes::Show(const MessageBoxRequest& request) {
    m_shown.push_back(request);
    if (m_answers.empty()) {
        return DefaultAnswer(request.type);
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

RecordedBeeps::RecordedBeeps() : m_previous(SoundService::Replace(this)) {}

RecordedBeeps::~RecordedBeeps() {
    SoundService::Replace(m_previous);
}

void RecordedBeeps::Beep(UINT type) {
    m_sounds.push_back(type);
}

int WaitCursorBalance() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->WaitCursorDepth() : 0;
}

}  // namespace test_seams
