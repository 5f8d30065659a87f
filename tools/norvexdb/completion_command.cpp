// norvexdb completion: the bash completion script, made from the program's own commands and
// options, so that it never falls behind them.
//
// What a value completes to follows from its option's type name: a list of values in braces
// ("SET:{M,U,V}") gives those values, each item of a comma-separated list ("NAME,...:{a,b}")
// apart; FILE gives file names and FOLDER folder names; anything else (a number, a text) gives
// nothing. A flag takes no value, so the word after it completes as any other.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/norvexdb/command.h"

namespace {

// The values of a type name's list ("{M,U,V}" at its end), as words for compgen; empty for a
// type without such a list.
std::string FixedValues(const std::string& type) {
    const size_t open = type.rfind('{');
    const size_t close = type.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return {};
    }
    std::string values = type.substr(open + 1, close - open - 1);
    for (char& c : values) {
        c = c == ',' ? ' ' : c;
    }
    return values;
}

// The bash command that completes the value of option (or a positional argument) in $cur.
std::string ValueCompletion(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    const std::string values = FixedValues(type);
    if (!values.empty()) {
        return (type.find(",...") != std::string::npos ? "_norvexdb_list '" : "_norvexdb_words '") +
               values + "'";
    }
    if (type.starts_with("FILE")) {
        return "_norvexdb_files";
    }
    if (type.starts_with("FOLDER")) {
        return "_norvexdb_folders";
    }
    return "COMPREPLY=()";
}

// What the script knows of the options: the names of those that take a value, and a case arm
// per command and such option, completing its value (options of one name may take different
// values in different commands).
struct OptionWords {
    std::string takingValue;
    std::string valueArms;
};

// The option names of a command ("" for the program's own, which every command takes), noting
// those that take a value in words; the completion of its positional argument, if it has one,
// goes into positional.
std::vector<std::string> OptionNames(const CLI::App& options, const std::string& command,
                                     OptionWords& words, std::string& positional) {
    std::vector<std::string> names;
    for (const CLI::Option* option : options.get_options()) {
        if (!option->nonpositional()) {
            positional = ValueCompletion(*option);
            continue;
        }
        std::vector<std::string> spellings;
        for (const std::string& name : option->get_lnames()) {
            spellings.push_back("--" + name);
        }
        for (const std::string& name : option->get_snames()) {
            spellings.push_back("-" + name);
        }
        for (const std::string& spelling : spellings) {
            names.push_back(spelling);
            if (option->get_expected_max() == 0) {
                continue;
            }
            words.takingValue += " " + spelling;
            const std::string pattern =
                command.empty() ? "*\" " + spelling + "\"" : "\"" + command + " " + spelling + "\"";
            words.valueArms +=
                "        " + pattern + ") " + ValueCompletion(*option) + "; return ;;\n";
        }
    }
    return names;
}

// The names, each once, separated by spaces.
std::string Words(const std::vector<std::string>& names) {
    std::string words;
    for (size_t i = 0; i < names.size(); ++i) {
        if (std::find(names.begin(), names.begin() + i, names[i]) == names.begin() + i) {
            words += (words.empty() ? "" : " ") + names[i];
        }
    }
    return words;
}

// Each reply is read line by line, so that a file name with spaces stays one.
constexpr const char* kHelpers = R"(# bash completion for norvexdb; made by `norvexdb completion`.
_norvexdb_words() {
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur")
}
# The last item of a comma-separated list, after the items before it.
_norvexdb_list() {
    local before=
    [[ $cur == *,* ]] && before=${cur%,*},
    mapfile -t COMPREPLY < <(compgen -W "$1" -P "$before" -- "${cur##*,}")
}
_norvexdb_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
_norvexdb_folders() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}
)";

std::string CompletionScript(const CLI::App& app) {
    OptionWords words;
    std::string none;  // the program takes no positional argument of its own
    const std::vector<std::string> global = OptionNames(app, "", words, none);
    std::vector<std::string> commands;
    std::string optionArms;
    std::string positionalArms;
    for (const CLI::App* command : app.get_subcommands({})) {
        const std::string& name = command->get_name();
        std::string positional;
        // The program's own options after the command's, which come first.
        std::vector<std::string> options = OptionNames(*command, name, words, positional);
        options.insert(options.end(), global.begin(), global.end());
        commands.push_back(name);
        optionArms += "        " + name + ") options=\"" + Words(options) + "\" ;;\n";
        // A command without a positional argument completes its options without a dash.
        positionalArms += "        " + name + ") " +
                          (positional.empty() ? "_norvexdb_words \"$options\"" : positional) +
                          " ;;\n";
    }
    return kHelpers + std::string(R"(_norvexdb() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    # bash splits "--set=M" into "--set", "=" and "M".
    if [ "$cur" = = ]; then
        cur=
    elif [ "$prev" = = ]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    fi
    local command= word options i=1 taking=")") +
           words.takingValue + R"( "
    while [ $i -lt $COMP_CWORD ]; do
        word=${COMP_WORDS[i]}
        case $word in
            -*) if [[ $taking == *" $word "* ]]; then
                    i=$((i + 1))
                    [ "${COMP_WORDS[i]}" = = ] && i=$((i + 1))
                fi ;;
            *) [ -n "$command" ] || command=$word ;;
        esac
        i=$((i + 1))
    done
    case "$command $prev" in
)" + words.valueArms +
           R"(    esac
    case $command in
        '') options=")" +
           Words(global) + "\" ;;\n" + optionArms + R"(    esac
    if [[ $cur == -* ]]; then
        _norvexdb_words "$options"
        return
    fi
    case $command in
        '') _norvexdb_words ")" +
           Words(commands) + "\" ;;\n" + positionalArms + R"(    esac
}
complete -F _norvexdb norvexdb
)";
}

}  // namespace

Command AddCompletionCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "completion",
        "Print the bash completion script of norvexdb (source it, or install it as "
        "share/bash-completion/completions/norvexdb).");
    return {command, DatabaseUse::none, nullptr, [&app](layout::Database*) {
                std::fputs(CompletionScript(app).c_str(), stdout);
                return 0;
            }};
}
