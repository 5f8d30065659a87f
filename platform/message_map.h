// Message maps: a static table per window class that binds messages and control
// notifications to member functions. A window looks a message up in its own class's table,
// then in its base class's, and so on; a message that no table binds gets the default
// processing (CWnd::DefWindowProc).
//
//     // in the class:
//     DECLARE_MESSAGE_MAP()
//
//     // in the source file:
//     BEGIN_MESSAGE_MAP(CEditorDlg, CDialog)
//         ON_WM_SYSCOMMAND()
//         ON_BN_CLICKED(IDC_FORWARD, OnForward)
//         ON_NOTIFY(NM_CLICK, IDC_DICTIONARY, OnDictionaryClick)
//     END_MESSAGE_MAP()
//
// Each entry keeps the handler as a member-function pointer together with a small function
// that knows its signature, so a handler of the wrong signature does not compile:
//     ON_BN_CLICKED, ON_EN_CHANGE, ON_CBN_CLOSEUP, ON_CONTROL, ON_COMMAND  void OnX()
//     ON_CONTROL_RANGE                                                     void OnX(UINT id)
//     ON_NOTIFY                                       void OnX(NMHDR* header, LRESULT* result)
//     ON_MESSAGE, ON_REGISTERED_MESSAGE                     LRESULT OnX(WPARAM, LPARAM)
//     ON_WM_SYSCOMMAND     void OnSysCommand(UINT id, LPARAM)
//     ON_WM_SETTINGCHANGE  void OnSettingChange(UINT flags, const char* section)
//     ON_WM_ENDSESSION     void OnEndSession(BOOL ending)
//     ON_WM_QUERYDRAGICON  HCURSOR OnQueryDragIcon()
//     ON_WM_PAINT, ON_WM_CLOSE, ON_WM_DESTROY  void OnPaint(), OnClose(), OnDestroy()
// A notification handler's *result (0 to begin with) is what the sender gets back.
#pragma once

#include <type_traits>

#include "platform/message_records.h"
#include "platform/messages.h"
#include "platform/types.h"

class CWnd;

namespace platform {

using MessageHandler = LRESULT (*)(CWnd& target, UINT message, WPARAM wParam, LPARAM lParam);

template <class MemberFunction>
struct HandlerTraits;

template <class Class, class Result, class... Args>
struct HandlerTraits<Result (Class::*)(Args...)> {
    using Owner = Class;
    using Signature = Result(Args...);
};

// Calls Handler on target, which the message map guarantees to be of the handler's class,
// unpacking the message's parameters as the signature wants them.
template <class Signature, auto Handler>
LRESULT InvokeHandler(CWnd& target, UINT /*message*/, WPARAM wParam, LPARAM lParam) {
    using Traits = HandlerTraits<decltype(Handler)>;
    static_assert(std::is_same_v<typename Traits::Signature, Signature>,
                  "this message map entry needs a handler of another signature");
    auto& self = static_cast<typename Traits::Owner&>(target);
    if constexpr (std::is_same_v<Signature, void()>) {
        (self.*Handler)();
        return 0;
    } else if constexpr (std::is_same_v<Signature, void(UINT)>) {
        (self.*Handler)(LOWORD(wParam));
        return 0;
    } else if constexpr (std::is_same_v<Signature, void(NMHDR*, LRESULT*)>) {
        LRESULT result = 0;
        (self.*Handler)(reinterpret_cast<NMHDR*>(lParam), &result);
        return result;
    } else if constexpr (std::is_same_v<Signature, LRESULT(WPARAM, LPARAM)>) {
        return (self.*Handler)(wParam, lParam);
    } else if constexpr (std::is_same_v<Signature, void(UINT, LPARAM)>) {
        (self.*Handler)(UINT(wParam), lParam);
        return 0;
    } else if constexpr (std::is_same_v<Signature, void(BOOL)>) {
        (self.*Handler)(BOOL(wParam));
        return 0;
    } else if constexpr (std::is_same_v<Signature, void(UINT, const char*)>) {
        (self.*Handler)(UINT(wParam), reinterpret_cast<const char*>(lParam));
        return 0;
    } else {
        static_assert(std::is_same_v<Signature, HCURSOR()>);
        return reinterpret_cast<LRESULT>((self.*Handler)());
    }
}

}  // namespace platform

struct MessageMapEntry {
    UINT message;  // WM_COMMAND, WM_NOTIFY or any other message; 0 with registeredMessage
    UINT code;     // WM_COMMAND and WM_NOTIFY: the notification code
    UINT firstId;  // WM_COMMAND and WM_NOTIFY: the control ids, firstId to lastId
    UINT lastId;
    const UINT* registeredMessage;     // ON_REGISTERED_MESSAGE: where the number is kept
    platform::MessageHandler handler;  // null ends the table
};

struct MessageMap {
    const MessageMap* (*base)();     // the base class's map; null for CWnd's
    const MessageMapEntry* entries;  // ends with an entry without handler
};

namespace platform {

// The first entry that binds the message, in map and then in its base maps; null for none.
const MessageMapEntry* FindMessageMapEntry(const MessageMap* map, UINT message, WPARAM wParam,
                                           LPARAM lParam);

}  // namespace platform

// clang-format off
#define DECLARE_MESSAGE_MAP()                                                                   \
protected:                                                                                      \
    static const ::MessageMap* GetThisMessageMap();                                             \
    const ::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                  \
    const ::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }         \
    const ::MessageMap* theClass::GetThisMessageMap() {                                         \
        using ThisClass [[maybe_unused]] = theClass;                                            \
        using ThisBaseClass = baseClass;                                                        \
        static const ::MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                       \
            {0, 0, 0, 0, nullptr, nullptr}};                                                    \
        static const ::MessageMap map{&ThisBaseClass::GetThisMessageMap, entries};              \
        return &map;                                                                            \
    }

#define NORVEX_MAP_ENTRY(message, code, firstId, lastId, signature, handler)                    \
    {UINT(message), UINT(code), UINT(firstId), UINT(lastId), nullptr,                           \
     &::platform::InvokeHandler<signature, &ThisClass::handler>},

#define ON_CONTROL(code, id, handler) NORVEX_MAP_ENTRY(WM_COMMAND, code, id, id, void(), handler)
#define ON_COMMAND(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define ON_EN_CHANGE(id, handler) ON_CONTROL(EN_CHANGE, id, handler)
#define ON_CBN_CLOSEUP(id, handler) ON_CONTROL(CBN_CLOSEUP, id, handler)
#define ON_CONTROL_RANGE(code, firstId, lastId, handler)                                        \
    NORVEX_MAP_ENTRY(WM_COMMAND, code, firstId, lastId, void(UINT), handler)
#define ON_NOTIFY(code, id, handler)                                                            \
    NORVEX_MAP_ENTRY(WM_NOTIFY, code, id, id, void(NMHDR*, LRESULT*), handler)
#define ON_MESSAGE(message, handler)                                                            \
    NORVEX_MAP_ENTRY(message, 0, 0, 0, LRESULT(WPARAM, LPARAM), handler)
#define ON_REGISTERED_MESSAGE(variable, handler)                                                \
    {0, 0, 0, 0, &(variable),                                                                   \
     &::platform::InvokeHandler<LRESULT(WPARAM, LPARAM), &ThisClass::handler>},
#define ON_WM_SYSCOMMAND()                                                                      \
    NORVEX_MAP_ENTRY(WM_SYSCOMMAND, 0, 0, 0, void(UINT, LPARAM), OnSysCommand)
#define ON_WM_SETTINGCHANGE()                                                                   \
    NORVEX_MAP_ENTRY(WM_SETTINGCHANGE, 0, 0, 0, void(UINT, const char*), OnSettingChange)
#define ON_WM_ENDSESSION()                                                                      \
    NORVEX_MAP_ENTRY(WM_ENDSESSION, 0, 0, 0, void(BOOL), OnEndSession)
#define ON_WM_QUERYDRAGICON()                                                                   \
    NORVEX_MAP_ENTRY(WM_QUERYDRAGICON, 0, 0, 0, HCURSOR(), OnQueryDragIcon)
#define ON_WM_PAINT() NORVEX_MAP_ENTRY(WM_PAINT, 0, 0, 0, void(), OnPaint)
#define ON_WM_CLOSE() NORVEX_MAP_ENTRY(WM_CLOSE, 0, 0, 0, void(), OnClose)
#define ON_WM_DESTROY() NORVEX_MAP_ENTRY(WM_DESTROY, 0, 0, 0, void(), OnDestroy)
// clang-format on
