// Seams for tests: stand-ins for what meets a person, taken over in-process while an object
// below lives. Each puts itself in place of the desktop's service when constructed and puts
// back what was there when destroyed; production code does not know the difference.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "platform/message_box.h"

namespace test_seams {

// Message boxes answered from a queue, without showing anything. Every box asked for is
// recorded. With the queue empty a box gets its default button's answer (IDOK; IDYES, or IDNO
// with MB_DEFBUTTON2).
class ScriptedMessageBoxes final : public MessageBoxService {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void QueueAnswers(std::initializer_list<int> answers);
    const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }

    int Show(const MessageBoxRequest& request) override;

private:
    MessageBoxService* m_previous;
    std::deque<int> m_answers;
    std::vector<MessageBoxRequest> m_shown;
};

// Beeps recorded by their sound (MessageBeep's argument), silently.
class RecordedBeeps final : public SoundService {
public:
    RecordedBeeps();
    ~RecordedBeeps() override;
    RecordedBeeps(const RecordedBeeps&) = delete;
    RecordedBeeps& operator=(const RecordedBeeps&) = delete;

    const std::vector<UINT>& Sounds() const { return m_sounds; }

    void Beep(UINT type) override;

private:
    SoundService* m_previous;
    std::vector<UINT> m_sounds;
};

// How many BeginWaitCursor calls of the application object wait for their EndWaitCursor;
// 0 without an application object.
int WaitCursorBalance();

}  // namespace test_seams
