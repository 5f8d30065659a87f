#include "tools/norvexdb-demo/builtin_texts.h"

#include <string_view>
#include <utility>

#include "codepage/cp1251.h"

namespace {

struct Utf8Pair {
    std::string_view english;
    std::string_view russian;
};

constexpr Utf8Pair kFileMessages[] = {
    {"Open", "Открыть"},
    {"Save", "Сохранить"},
    {"Save As...", "Сохранить как..."},
    {"Close", "Закрыть"},
    {"File not found", "Файл не найден"},
    {"Cannot open file %s", "Не удаётся открыть файл %s"},
    {"Permission denied", "Доступ запрещён"},
    {"Disk is full", "Диск заполнен"},
    {"Overwrite the existing file?", "Перезаписать существующий файл?"},
    {"Cancel", "Отмена"},
    {"Error", "Ошибка"},
    {"Recent files", "Недавние файлы"},
};

constexpr Utf8Pair kEditMessages[] = {
    {"Undo", "Отменить"},
    {"Redo", "Повторить"},
    {"Cut", "Вырезать"},
    {"Copy", "Копировать"},
    {"Paste", "Вставить"},
    {"Find...", "Найти..."},
    {"Replace", "Заменить"},
    {"Select all", "Выделить всё"},
    {"No matches found", "Совпадений не найдено"},
    {"Cancel", "Отменить"},
    {"Error", "Ошибка"},
    {"Save", "Записать"},
};

constexpr Utf8Pair kNetworkMessages[] = {
    {"Connecting to %s...", "Соединение с %s..."},
    {"Connection refused", "В соединении отказано"},
    {"Connection timed out", "Время ожидания соединения истекло"},
    {"Host not found", "Узел не найден"},
    {"Download complete", "Загрузка завершена"},
    {"%d bytes received", "Получено байт: %d"},
    {"Proxy server", "Прокси-сервер"},
    {"Retry", "Повторить попытку"},
    {"Offline", "Нет соединения"},
    {"Cancel", "Отмена"},
    {"Error", "Ошибка"},
    {"Permission denied", "Нет доступа"},
};

constexpr Utf8Pair kTerms[] = {
    {"adapter", "адаптер; переходник"},
    {"bandwidth", "полоса пропускания; пропускная способность"},
    {"buffer", "буфер, буферное запоминающее устройство"},
    {"cache", "кэш, сверхоперативная память"},
    {"checksum", "контрольная сумма"},
    {"compiler", "компилятор"},
    {"database", "база данных"},
    {"debugger", "отладчик"},
    {"driver", "драйвер"},
    {"encoding", "кодирование; кодировка"},
    {"file", "файл"},
    {"firmware", "микропрограммное обеспечение"},
    {"interface", "интерфейс, сопряжение"},
    {"kernel", "ядро (операционной системы)"},
    {"keyboard", "клавиатура"},
    {"latency", "задержка, время ожидания"},
    {"memory", "память, запоминающее устройство"},
    {"network", "сеть"},
    {"overflow", "переполнение"},
    {"pointer", "указатель"},
    {"protocol", "протокол"},
    {"queue", "очередь"},
    {"record", "запись"},
    {"register", "регистр"},
    {"server", "сервер"},
    {"stack", "стек"},
    {"table", "таблица"},
    {"thread", "поток (выполнения)"},
    {"translation", "перевод; трансляция"},
    {"volume", "том; объём"},
};

template <size_t N>
MessageCatalog Catalog(std::string_view name, const Utf8Pair (&pairs)[N]) {
    MessageCatalog catalog{std::string(name), {}};
    for (const Utf8Pair& pair : pairs) {
        catalog.messages.push_back(
            {cp1251::FromUtf8Literal(pair.english), cp1251::FromUtf8Literal(pair.russian)});
    }
    return catalog;
}

}  // namespace

std::vector<MessageCatalog> BuiltInCatalogs() {
    std::vector<MessageCatalog> catalogs;
    catalogs.push_back(Catalog("builtin-edit", kEditMessages));
    catalogs.push_back(Catalog("builtin-files", kFileMessages));
    catalogs.push_back(Catalog("builtin-network", kNetworkMessages));
    return catalogs;
}

std::vector<DictionaryEntry> BuiltInDictionary() {
    std::vector<DictionaryEntry> dictionary;
    for (const Utf8Pair& term : kTerms) {
        dictionary.push_back(
            {cp1251::FromUtf8Literal(term.english), cp1251::FromUtf8Literal(term.russian)});
    }
    return dictionary;
}
