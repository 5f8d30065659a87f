// norvexdb completion: the bash completion script, made from the program's own commands and
// options, so that it never falls behind them.
#include <cstdio>
#include <string>

#include "tools/norvexdb/command.h"

namespace {

// The values an option takes from a fixed list ("{M,U,V}" at the end of its type name), as
// words for compgen; empty for an option without such a list.
std::string FixedValues(const CLI::Option& option) {
    const std::string type = option.get_type_name();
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

// What the script knows of the options: every command's long option names, those that take a
// value, and a case arm per option that takes one, completing its value.
struct OptionWords {
    std::string takingValue;
    std::string valueArms;
};

// The long option names of a command, noting those that take a value in words.
std::string LongOptions(const CLI::App& command, OptionWords& words) {
    std::string names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            names += " --" + name;
            if (option->get_type_size() == 0) {
                continue;
            }
            words.takingValue += " --" + name;
            const std::string values = FixedValues(*option);
            const std::string reply = !values.empty() ? "compgen -W '" + values + "' -- \"$cur\""
                                      : option->get_type_name() == "FOLDER"
                                          ? "compgen -d -- \"$cur\""
                                          : "";
            words.valueArms += "        --" + name + ") COMPREPLY=($(" +
                               (reply.empty() ? std::string("true") : reply) + ")); return ;;\n";
        }
    }
    return names;
}

std::string CompletionScript(const CLI::App& app) {
    OptionWords words;
    const std::string globalNames = LongOptions(app, words);
    std::string commands;
    std::string commandArms;
    for (const CLI::App* command : app.get_subcommands({})) {
        commands += " " + command->get_name();
        commandArms += "        " + command->get_name() + ") words=\"" +
                       LongOptions(*command, words) + globalNames + "\" ;;\n";
    }
    return "# bash completion for norvexdb; made by `norvexdb completion`.\n"
           "_norvexdb() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local command= word words i=1 taking=\"" +
           words.takingValue +
           " \"\n"
           "    case $prev in\n" +
           words.valueArms +
           "    esac\n"
           "    while [ $i -lt $COMP_CWORD ]; do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        case $word in\n"
           "            -*) [[ $taking == *\" $word \"* ]] && i=$((i + 1)) ;;\n"
           "            *) [ -n \"$command\" ] || command=$word ;;\n"
           "        esac\n"
           "        i=$((i + 1))\n"
           "    done\n"
           "    case $command in\n"
           "        '') words=\"" +
           commands.substr(1) + globalNames + "\" ;;\n" + commandArms +
           "    esac\n"
           "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "}\n"
           "complete -F _norvexdb norvexdb\n";
}

}  // namespace

void AddCompletionCommand(CLI::App& app, Program& program) {
    CLI::App* command = app.add_subcommand(
        "completion",
        "Print the bash completion script of norvexdb (source it, or install it as "
        "share/bash-completion/completions/norvexdb).");
    command->callback([&app, &program] {
        std::fputs(CompletionScript(app).c_str(), stdout);
        program.status = 0;
    });
}
