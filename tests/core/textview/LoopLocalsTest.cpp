// A view, a document or a panel held in a local (a pointer or a reference, a parameter too) is not used after a
// call that runs a nested event loop: a modal dialog, a question or message box, a menu, a progress window, a
// wait. While the loop runs anything may close it (an accessibility action, a second start's hand-over, an
// outside change, a remote save ending). Such a local is guarded and checked after the loop, asked for again,
// or has a reason written here. A member function of such a class holds its own object the same way: after a
// loop it uses `this` (its members, its own functions) only once it has seen that it is still alive.
#include "tests/support/ClassTree.h"
#include "tests/support/ProgramSources.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace LoopScan {

struct Function {
    QString path;
    QString name; // as written at its definition ("CMainFrame::OnStatusPartClick"); a lambda adds "::lambda"
    QString params;
    QString body;
};

// The index of the brace or parenthesis that closes the one at open (the end of the code when none does).
qsizetype ClosingOf(const QString& code, qsizetype open)
{
    const QChar opener = code[open];
    const QChar closer = opener == u'(' ? u')' : u'}';
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == opener)
            ++depth;
        else if (code[i] == closer && --depth == 0)
            return i;
    }
    return code.size() - 1;
}

QString WithoutTemplateHeads(QString head)
{
    static const QRegularExpression templ(QStringLiteral(R"(\btemplate\s*<)"));
    for (QRegularExpressionMatch found = templ.match(head); found.hasMatch(); found = templ.match(head)) {
        int depth = 0;
        qsizetype end = found.capturedEnd() - 1;
        for (; end < head.size(); ++end) {
            if (head[end] == u'<')
                ++depth;
            else if (head[end] == u'>' && --depth == 0)
                break;
        }
        head.remove(found.capturedStart(), end + 1 - found.capturedStart());
    }
    return head;
}

// The functions defined in code[from, to): each brace is the body of a namespace or class (looked into), of a
// function, or an initializer (part of what it follows).
void CollectFunctions(const QString& path, const QString& code, qsizetype from, qsizetype to, std::vector<Function>& out)
{
    static const QRegularExpression scope(QStringLiteral(R"(\b(?:namespace|class|struct|union)\b)"));
    static const QRegularExpression bodyFollows(
        QStringLiteral(R"((?:\)|\}|\bconst|\boverride|\bnoexcept|\bfinal|\bmutable)\s*$|\)\s*(?:const\s*|noexcept\s*)*->\s*[\w:<>,\s*&]+$)"));
    static const QRegularExpression assigned(QStringLiteral(R"(=\s*$)"));
    static const QRegularExpression label(QStringLiteral(R"(^\s*(?:public|private|protected|signals|Q_SIGNALS|slots|Q_SLOTS)\s*\w*\s*:)"));
    static const QRegularExpression named(QStringLiteral(R"(([~\w]+(?:::[~\w]+)*)\s*(?:<[^()]*>)?\s*\()"));
    qsizetype headStart = from;
    for (qsizetype i = from; i < to; ++i) {
        if (code[i] == u';' || code[i] == u'}') {
            headStart = i + 1;
            continue;
        }
        if (code[i] != u'{')
            continue;
        const qsizetype close = ClosingOf(code, i);
        const QString head = WithoutTemplateHeads(code.mid(headStart, i - headStart).trimmed());
        if (head.contains(scope) && !head.section(u':', 0, 0).contains(u'(')) {
            CollectFunctions(path, code, i + 1, close, out);
            headStart = close + 1;
        } else if (head.contains(u'(') && head.contains(bodyFollows) && !head.contains(assigned)) {
            const QString declared = QString(head).remove(label);
            const QRegularExpressionMatch name = named.match(declared);
            out.push_back({path, name.captured(1), declared.mid(name.capturedEnd()), code.mid(i + 1, close - i - 1)});
            headStart = close + 1;
        }
        i = close;
    }
}

std::vector<Function> FunctionsOf(const std::vector<ScannedSource>& sources)
{
    std::vector<Function> functions;
    for (const ScannedSource& source : sources)
        CollectFunctions(source.path, source.code, 0, source.code.size(), functions);
    return functions;
}

QString ShortName(const QString& name)
{
    return name.mid(name.lastIndexOf(u':') + 1);
}

// A loop run in place: exec() of an event loop, a dialog, a menu or a drag, or events handled while waiting. A
// loop that passes no user input, or no socket notices, is not one: the long writes' turns hold every command
// that changes documents until they end, and a loop without socket notices hears neither the accessibility
// bus, nor a second start, nor a remote server, nor the file watcher.
const QRegularExpression& DirectLoop()
{
    static const QRegularExpression loop(QStringLiteral(R"((?:\.|->)exec\s*\(([^;]*?)\)\s*[;)=!<>]|\bprocessEvents\s*\(([^;]*)\))"));
    return loop;
}

bool PassesEverything(const QRegularExpressionMatch& loop)
{
    const QString flags = loop.captured(1) + loop.captured(2);
    return !flags.contains(QLatin1String("ExcludeUserInputEvents")) && !flags.contains(QLatin1String("ExcludeSocketNotifiers"));
}

// Calls of the program's own functions: their names begin with a capital, as Qt's and the library's do not.
const QRegularExpression& OwnCall()
{
    static const QRegularExpression call(QStringLiteral(R"((?<![\w:])((?:\w+::)*~?[A-Z]\w*)\s*(?:<[^;(){}]*>)?\s*\()"));
    return call;
}

// The class (without namespaces) whose member a function or a lambda in one is; empty for a free function.
QString OwnerOf(QString function)
{
    while (function.endsWith(QLatin1String("::lambda")))
        function.chop(8);
    const qsizetype last = function.lastIndexOf(QStringLiteral("::"));
    return last < 0 ? QString() : ShortName(function.left(last));
}

// Where a lambda that runs a loop stood in the function that makes it.
const QString kLoopingLambda = QStringLiteral("LambdaThatRunsALoop()");

// The function a call names: a plain call in a member function names a member of its class when the class has
// one of that name.
QString Callee(const QRegularExpressionMatch& call, const QString& code, const QString& caller)
{
    const QString name = call.captured(1);
    qsizetype before = call.capturedStart(1) - 1;
    while (before >= 0 && code[before].isSpace())
        --before;
    const bool onObject = before >= 0 && (code[before] == u'.' || (code[before] == u'>' && before > 0 && code[before - 1] == u'-'));
    QString owner = caller;
    while (owner.endsWith(QLatin1String("::lambda")))
        owner.chop(8);
    if (name.contains(u':') || onObject || !owner.contains(u':'))
        return name;
    return owner.left(owner.lastIndexOf(QStringLiteral("::"))) + QStringLiteral("::") + name;
}

// The functions that run a nested loop: those that run one themselves, and those that call one by a name that
// every function of that name runs (a name shared with functions that do not is not followed, unless the call
// names its class's own).
class LoopRunners {
public:
    LoopRunners(const std::vector<Function>& functions, const QSet<QString>& notCounted)
    {
        for (size_t i = 0; i < functions.size(); ++i)
            m_byName[ShortName(functions[i].name)].push_back(i);
        std::vector<QStringList> calls(functions.size());
        for (size_t i = 0; i < functions.size(); ++i) {
            if (notCounted.contains(functions[i].name))
                continue;
            QRegularExpressionMatchIterator loops = DirectLoop().globalMatch(functions[i].body);
            while (loops.hasNext()) {
                if (PassesEverything(loops.next()))
                    m_running.insert(i);
            }
            QRegularExpressionMatchIterator found = OwnCall().globalMatch(functions[i].body);
            while (found.hasNext())
                calls[i] << Callee(found.next(), functions[i].body, functions[i].name);
        }
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < functions.size(); ++i) {
                if (m_running.contains(i) || calls[i].isEmpty())
                    continue;
                if (std::any_of(calls[i].begin(), calls[i].end(), [&](const QString& call) { return RunsALoop(call, functions); })) {
                    m_running.insert(i);
                    grew = true;
                }
            }
        }
    }

    bool RunsALoop(const QString& call, const std::vector<Function>& functions) const
    {
        const auto named = m_byName.find(ShortName(call));
        if (named == m_byName.end())
            return false;
        std::vector<size_t> candidates = named->second;
        // A qualified call reaches the functions of that qualified name, when the scan knows them by it.
        if (call.contains(u':')) {
            std::vector<size_t> qualified;
            std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(qualified),
                         [&](size_t i) { return functions[i].name == call || functions[i].name.endsWith(QStringLiteral("::") + call); });
            if (!qualified.empty())
                candidates = qualified;
        }
        return std::all_of(candidates.begin(), candidates.end(), [&](size_t i) { return m_running.contains(i); });
    }

    // The calls in code that run a loop: where each ends, and its name ("exec" for a loop run in place).
    std::vector<std::pair<qsizetype, QString>> LoopEnds(const QString& code, const QString& caller,
                                                        const std::vector<Function>& functions) const
    {
        std::vector<std::pair<qsizetype, QString>> ends;
        QRegularExpressionMatchIterator loops = DirectLoop().globalMatch(code);
        while (loops.hasNext()) {
            const QRegularExpressionMatch loop = loops.next();
            if (PassesEverything(loop))
                ends.emplace_back(loop.capturedEnd(), loop.captured(0).contains(QLatin1String("exec"))
                                                          ? QStringLiteral("exec")
                                                          : QStringLiteral("processEvents"));
        }
        QRegularExpressionMatchIterator calls = OwnCall().globalMatch(code);
        while (calls.hasNext()) {
            const QRegularExpressionMatch call = calls.next();
            if (call.captured(1) + QStringLiteral("()") == kLoopingLambda || RunsALoop(Callee(call, code, caller), functions))
                ends.emplace_back(ClosingOf(code, call.capturedEnd() - 1) + 1, ShortName(call.captured(1)));
        }
        std::sort(ends.begin(), ends.end());
        return ends;
    }

private:
    std::map<QString, std::vector<size_t>> m_byName;
    QSet<size_t> m_running;
};

struct LoopLocal {
    QString path;
    QString function;
    QString local;
    QString loop; // the call that runs the loop

    QString Name() const { return function + u' ' + local + QStringLiteral(" after ") + loop; }
};

class LocalScan {
public:
    LocalScan(const std::vector<ScannedSource>& sources, const QSet<QString>& closing, const QSet<QString>& notCounted)
        : m_functions(FunctionsOf(sources)), m_runners(m_functions, notCounted), m_closing(closing)
    {
        for (const Function& function : m_functions) {
            const QString owner = OwnerOf(function.name);
            if (!owner.isEmpty())
                m_members[owner].insert(ShortName(function.name));
        }
        QStringList types = closing.values();
        std::sort(types.begin(), types.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        const QString type = types.join(u'|');
        m_declared.setPattern(QStringLiteral(R"((?<![\w:.>])(?:const\s+)?(?:\w+::)*(?:%1)\s*(?:const\s*)?[*&]\s*(?:const\s+)?(\w+)\s*(?=[=;,:)({\[]))")
                                  .arg(type));
        m_cast.setPattern(QStringLiteral(R"(cast<\s*(?:const\s+)?(?:%1)\s*[*&])").arg(type));
        // The functions that return one (or a list of them), for the locals declared auto.
        const QRegularExpression returning(
            QStringLiteral(R"((?:\b(?:%1)\s*(?:const\s*)?[*&]|<\s*(?:const\s+)?(?:%1)\s*\*\s*>)\s*(?:const\s*)?[*&]?\s*(?:\w+::)*(\w+)\s*\()")
                .arg(type));
        for (const ScannedSource& source : sources) {
            QRegularExpressionMatchIterator found = returning.globalMatch(source.code);
            while (found.hasNext())
                m_returning.insert(found.next().captured(1));
        }
    }

    bool Defines(const QString& function) const
    {
        return std::any_of(m_functions.begin(), m_functions.end(), [&](const Function& f) { return f.name == function; });
    }

    std::vector<LoopLocal> Findings() const
    {
        std::vector<LoopLocal> found;
        for (const Function& function : m_functions)
            Look(function.path, function.name, function.params, function.body, found);
        return found;
    }

private:
    // The function's own code, each lambda in it taken out and looked at as a function of its own; where one
    // that runs a loop stood, the function calls kLoopingLambda.
    void Look(const QString& path, const QString& name, const QString& params, const QString& body, std::vector<LoopLocal>& found) const
    {
        static const QRegularExpression lambda(
            QStringLiteral(R"(\[[^\[\];{}]*\]\s*(\((?:[^()]|\([^()]*\))*\))?\s*(?:mutable\s*)?(?:->\s*[\w:<>*&\s]+?)?\s*\{)"));
        QString own;
        qsizetype from = 0;
        for (QRegularExpressionMatch made = lambda.match(body); made.hasMatch(); made = lambda.match(body, from)) {
            const qsizetype close = ClosingOf(body, made.capturedEnd() - 1);
            const QString inner = body.mid(made.capturedEnd(), close - made.capturedEnd());
            own += body.mid(from, made.capturedStart() - from);
            const bool loops = !m_runners.LoopEnds(inner, name, m_functions).empty();
            own += loops ? QStringLiteral("[] { %1; }").arg(kLoopingLambda) : QStringLiteral("[] {}");
            Look(path, name + QStringLiteral("::lambda"), made.captured(1), inner, found);
            from = close + 1;
        }
        own += body.mid(from);

        const std::vector<std::pair<qsizetype, QString>> loops = m_runners.LoopEnds(own, name, m_functions);
        if (loops.empty())
            return;
        std::vector<Held> held;
        for (const auto& [local, declaredAt] : LocalsOf(params, own)) {
            const QString named = local;
            held.push_back({named, declaredAt, true, [named](const QString& word, const QString&, qsizetype) { return word == named; }});
        }
        const QString owner = OwnerOf(name);
        if (m_closing.contains(owner)) {
            const QSet<QString> members = m_members.value(owner);
            held.push_back({QStringLiteral("this"), -1, false, [members](const QString& word, const QString& code, qsizetype end) {
                                return word == QLatin1String("this") || word.startsWith(QLatin1String("m_"))
                                    || (members.contains(word) && CalledAt(code, end));
                            }});
        }
        for (const Held& h : held) {
            QSet<QString> named;
            for (const QString& loop : UsedAfter(own, h, loops)) {
                if (!named.contains(loop))
                    found.push_back({path, name, h.name, loop});
                named.insert(loop);
            }
        }
    }

    // Whether the word ending at `end` is called there.
    static bool CalledAt(const QString& code, qsizetype end)
    {
        while (end < code.size() && code[end].isSpace())
            ++end;
        return end < code.size() && code[end] == u'(';
    }

    // The end of a local's declaration: a loop in its initializer ran before it holds anything.
    static qsizetype EndOfDeclaration(const QString& code, qsizetype from)
    {
        int depth = 0;
        for (qsizetype i = from; i < code.size(); ++i) {
            const QChar c = code[i];
            if (c == u'(' || c == u'{' || c == u'[')
                ++depth;
            else if ((c == u')' || c == u'}' || c == u']') && --depth < 0)
                return i;
            else if (depth == 0 && (c == u';' || c == u','))
                return i;
        }
        return code.size();
    }

    std::vector<std::pair<QString, qsizetype>> LocalsOf(const QString& params, const QString& code) const
    {
        static const QRegularExpression deduced(QStringLiteral(R"(\bauto\s*[*&]*\s*(\w+)\s*[=:]\s*([^;{]*))"));
        static const QRegularExpression called(QStringLiteral(R"((\w+)\s*(?:<[^;(){}]*>)?\s*\()"));
        std::vector<std::pair<QString, qsizetype>> locals;
        QRegularExpressionMatchIterator parameters = m_declared.globalMatch(params);
        while (parameters.hasNext())
            locals.emplace_back(parameters.next().captured(1), -1);
        QRegularExpressionMatchIterator declared = m_declared.globalMatch(code);
        while (declared.hasNext()) {
            const QRegularExpressionMatch local = declared.next();
            locals.emplace_back(local.captured(1), EndOfDeclaration(code, local.capturedEnd()));
        }
        QRegularExpressionMatchIterator autos = deduced.globalMatch(code);
        while (autos.hasNext()) {
            const QRegularExpressionMatch local = autos.next();
            bool closing = local.captured(2).contains(m_cast);
            QRegularExpressionMatchIterator calls = called.globalMatch(local.captured(2));
            while (calls.hasNext() && !closing)
                closing = m_returning.contains(calls.next().captured(1));
            if (closing)
                locals.emplace_back(local.captured(1), EndOfDeclaration(code, local.capturedStart(2)));
        }
        return locals;
    }

    // What a function holds: a local (or parameter), or its own object in a member function of a closing class.
    struct Held {
        QString name; // as a guard is made of it
        qsizetype declaredAt;
        bool reassignable; // a local given a new value holds the new one; a member written to is a use
        using Mention = std::function<bool(const QString& word, const QString& code, qsizetype end)>;
        Mention mentioned;
    };

    // The loops after which the held object's next mention on the way on is a use: not a new value, not the
    // registry's check that the document is still open, and no guard made of it before is looked at first.
    static QStringList UsedAfter(const QString& code, const Held& held, const std::vector<std::pair<qsizetype, QString>>& loops)
    {
        const QString& local = held.name;
        const qsizetype declaredAt = held.declaredAt;
        static const QRegularExpression fresh(QStringLiteral(R"(^\s*=[^=])"));
        static const QRegularExpression registryCheck(QStringLiteral(R"(\bIsOpen\s*\(\s*&?\s*$)"));
        const QRegularExpression guard(
            QStringLiteral(R"((?:QPointer<[^;>]*>|HeldDocument|HeldTextView)\s+(\w+)\s*[({=]\s*&?%1\b)").arg(local));
        QStringList guards;
        QRegularExpressionMatchIterator made = guard.globalMatch(code);
        while (made.hasNext())
            guards << made.next().captured(1);
        QStringList used;
        for (const auto& [loop, call] : loops) {
            if (loop <= declaredAt)
                continue;
            const auto [next, length] = NextMention(code, loop, held.mentioned);
            if (next < 0 || (held.reassignable && code.mid(next + length, 4).contains(fresh)) || code.left(next).contains(registryCheck))
                continue;
            const QString between = code.mid(loop, next - loop);
            const bool checked = std::any_of(guards.begin(), guards.end(), [&](const QString& g) {
                return between.contains(QRegularExpression(QStringLiteral(R"(\b%1\b)").arg(g)));
            });
            if (!checked)
                used << call;
        }
        return used;
    }

    // Past an else branch, which the way from the branch before it does not take.
    static qsizetype PastElse(const QString& code, qsizetype at)
    {
        static const QRegularExpression elseHead(QStringLiteral(R"(^\s*else\b\s*(?:if\s*)?)"));
        for (QRegularExpressionMatch found = elseHead.match(QStringView(code).mid(at)); found.hasMatch();
             found = elseHead.match(QStringView(code).mid(at))) {
            at += found.capturedLength();
            if (at < code.size() && code[at] == u'(')
                at = ClosingOf(code, at) + 1;
            while (at < code.size() && code[at].isSpace())
                ++at;
            if (at < code.size() && code[at] == u'{') {
                at = ClosingOf(code, at) + 1;
            } else {
                // One statement: up to its semicolon.
                int depth = 0;
                for (; at < code.size() && !(depth == 0 && code[at] == u';'); ++at)
                    depth += code[at] == u'(' || code[at] == u'{' ? 1 : code[at] == u')' || code[at] == u'}' ? -1 : 0;
                ++at;
            }
        }
        return at;
    }

    // Past the other operand of a conditional when the loop is in the one before its ':'.
    static qsizetype PastOtherOperand(const QString& code, qsizetype from)
    {
        int depth = 0;
        for (qsizetype i = from; i < code.size(); ++i) {
            const QChar c = code[i];
            if (c == u'(' || c == u'[' || c == u'{') {
                ++depth;
            } else if (c == u')' || c == u']' || c == u'}') {
                if (--depth < 0)
                    return from;
            } else if (depth == 0 && (c == u';' || c == u',' || c == u'?')) {
                return from;
            } else if (depth == 0 && c == u':') {
                if (code.mid(i, 2) == QLatin1String("::") || (i > 0 && code[i - 1] == u':')) {
                    ++i;
                    continue;
                }
                for (++i; i < code.size(); ++i) {
                    if (code[i] == u'(' || code[i] == u'[' || code[i] == u'{')
                        ++depth;
                    else if ((code[i] == u')' || code[i] == u']' || code[i] == u'}') && --depth < 0)
                        return i;
                    else if (depth == 0 && (code[i] == u';' || code[i] == u','))
                        return i;
                }
                return i;
            }
        }
        return from;
    }

    // Where the held object is next named on the way on from `from`, and the length of the name: the way ends at
    // a return (break, continue, throw) of the block it is in or of one around it, and takes no else branch of an
    // if it leaves.
    static std::pair<qsizetype, qsizetype> NextMention(const QString& code, qsizetype from, const Held::Mention& mentioned)
    {
        static const QStringList ends = {QStringLiteral("return"), QStringLiteral("break"), QStringLiteral("continue"),
                                         QStringLiteral("throw")};
        const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
        int depth = 0;
        qsizetype statement = from;
        // The else of the statement the loop ends in, and of each block the way leaves, is another way.
        bool loopStatement = true;
        // A loop in what is returned: the way ends with its statement.
        static const QRegularExpression returned(QStringLiteral(R"(\breturn\b[^;{}]*$)"));
        const bool inReturn = code.left(from).contains(returned);
        from = PastOtherOperand(code, from);
        for (qsizetype i = from; i < code.size();) {
            const QChar c = code[i];
            if (inReturn && c == u';' && depth == 0)
                return {-1, 0};
            if (c == u'{' || c == u'}' || c == u';') {
                depth += c == u'{' ? 1 : c == u'}' ? -1 : 0;
                ++i;
                if (depth < 0 || (loopStatement && depth == 0 && c == u';'))
                    i = PastElse(code, i);
                loopStatement = false;
                depth = std::max(depth, 0);
                statement = i;
                continue;
            }
            if (!wordChar(c) || (i > 0 && wordChar(code[i - 1]))) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < code.size() && wordChar(code[end]))
                ++end;
            const QString word = code.mid(i, end - i);
            const QString before = code.mid(std::max<qsizetype>(0, i - 2), std::min<qsizetype>(2, i));
            if (!before.endsWith(u'.') && before != QLatin1String("->") && before != QLatin1String("::") && mentioned(word, code, end))
                return {i, end - i};
            if (depth == 0 && ends.contains(word) && code.mid(statement, i - statement).trimmed().isEmpty())
                return {-1, 0};
            i = end;
        }
        return {-1, 0};
    }

    std::vector<Function> m_functions;
    LoopRunners m_runners;
    QRegularExpression m_declared;
    QRegularExpression m_cast;
    QSet<QString> m_returning;
    QSet<QString> m_closing;
    QHash<QString, QSet<QString>> m_members; // each class's member functions defined out of its body
};

std::vector<ScannedSource> ProgramCodeOnly()
{
    std::vector<ScannedSource> sources;
    for (const ProgramSource& source : ProgramSources({QStringLiteral("*.h"), QStringLiteral("*.cpp")}))
        sources.push_back({source.relative, CodeOnly(source.text)});
    return sources;
}

TEST(ViewHolders, TheLoopScanFindsTheLocalsUsedAfterANestedLoop)
{
    // The fixture's own loops: a question and a wait, and a turn that passes no user input.
    const QString loops = QStringLiteral(
        "int Ask() { QMessageBox box; return box.exec(); }\n"
        "int AskTwice() { return Ask() + Ask(); }\n"
        "void Turn() { QEventLoop loop; loop.exec(QEventLoop::ExcludeUserInputEvents); }\n"
        "class CMyView : public CTextEditView { };\n"
        "int Box::Close() { return Ask(); }\n"
        "int File::Close() { return 0; }\n");
    const struct {
        const char* code;
        const char* found; // "Function local after call", or empty
    } cases[] = {
        {"void F(CDocument* doc) { if (Ask() == 1) doc->Save(); }", "F doc after Ask"},
        {"void C::G() { CTextEditView& view = Active(); AskTwice(); view.Go(); }", "C::G view after AskTwice"},
        {"void H() { auto* view = qobject_cast<CTextEditView*>(w); QMenu menu; menu.exec(p); view->Go(); }", "H view after exec"},
        {"void I(CMyView* v) { Ask(); v->Go(); }", "I v after Ask"},
        {"void J() { on(1, [](CTextEditView& view) { Ask(); view.Go(); }); }", "J::lambda view after Ask"},
        {"void K() { CDocument* doc = Active(); Ask(); doc = Active(); if (doc) doc->Save(); }", ""},
        {"void L(CDocument* doc) { QPointer<CDocument> alive(doc); Ask(); if (alive) doc->Save(); }", ""},
        {"void M(CDocument* doc) { doc->Save(); Ask(); }", ""},
        {"void N(CDocument* doc) { Turn(); doc->Save(); }", ""},
        {"void P() { Ask(); CDocument* doc = Active(); doc->Save(); }", ""},
        {"void P2() { CDocument* doc = OpenAsking(Ask()); doc->Save(); }", ""},
        {"void Q(CDocument& doc) { if (!doc.Ok()) { Ask(); return; } doc.Save(); }", ""},
        {"void R(CDocument& doc) { if (doc.Bad()) Ask(); else doc.Save(); }", ""},
        {"void S(CDocument& doc) { if (doc.Bad()) { Ask(); } doc.Save(); }", "S doc after Ask"},
        {"void T(CDocument* doc) { if (Ask() != 1) return; doc->Save(); }", "T doc after Ask"},
        {"void U(CDocument* doc) { Ask(); if (!IsOpen(doc)) return; doc->Save(); }", ""},
        {"void W(CDocument* doc) { if (doc->Hex()) return Ask(); doc->Save(); }", ""},
        {"void X(CDocument* doc, bool a) { const int r = a ? Ask() : doc->Save(); }", ""},
        {"void Y(CDocument* doc, bool a) { const int r = a ? Ask() : 0; doc->Save(); }", "Y doc after Ask"},
        {"void Box::Z(CDocument* doc) { Close(); doc->Save(); }", "Box::Z doc after Close"},
        {"void File::Z(CDocument* doc) { Close(); doc->Save(); }", ""},
        {"void V(CDocument* doc, bool a) { Ask(); if (a) Go(); else doc->Save(); }", "V doc after Ask"},
        // A member function of a closing class holds its own object.
        {"void CDocument::ReadAs() { if (Ask() != 1) return; m_path = 1; }", "CDocument::ReadAs this after Ask"},
        {"void CDocument::Reload() {} void CDocument::ReadAs() { Ask(); Reload(); }", "CDocument::ReadAs this after Ask"},
        {"void CMyView::Edit() { AskTwice(); this->Go(); }", "CMyView::Edit this after AskTwice"},
        {"void CMyView::Edit() { Later([this] { Ask(); m_said = false; }); }", "CMyView::Edit::lambda this after Ask"},
        {"void CDocument::Save() { const HeldDocument held(this); Ask(); if (held.Get() == nullptr) return; m_path = 1; }", ""},
        {"void CMyView::Edit() { QPointer<CMyView> alive(this); Ask(); if (!alive) return; Go(); }", ""},
        {"void CDocument::ReadAs() { Ask(); if (!IsOpen(this)) return; m_path = 1; }", ""},
        {"void CDocument::ReadAs() { m_path = 1; Ask(); }", ""},
        {"void CDocument::ReadAs() { if (m_hex) { Ask(); return; } m_path = 1; }", ""},
        {"void CDocument::ReadAs() { Ask(); Reload(); other.m_path = 1; }", ""},
        {"void Box::Show() { Ask(); m_shown = true; }", ""},
        {"void CMyView::Edit() { Later([this] { m_said = false; Ask(); }); }", ""},
    };
    for (const auto& c : cases) {
        const std::vector<ScannedSource> sources = {{QStringLiteral("fixture.cpp"), CodeOnly(loops + QString::fromLatin1(c.code))}};
        const QSet<QString> closing = DerivedFrom({QStringLiteral("CTextEditView"), QStringLiteral("CDocument")}, BasesOf(sources));
        const std::vector<LoopLocal> found = LocalScan(sources, closing, {}).Findings();
        const QString first = found.empty() ? QString() : found.front().Name();
        EXPECT_EQ(first, QString::fromLatin1(c.found)) << c.code;
        EXPECT_LE(found.size(), 1U) << c.code;
    }
}

TEST(ViewHolders, NoLocalViewDocumentOrPanelIsUsedAfterANestedLoopWithoutSeeingItsEnd)
{
    // Functions whose box is not counted as a loop, each with the reason.
    const struct {
        const char* function;
        const char* reason;
    } notCounted[] = {
        {"CTextEditView::Door", "its box shows only with the developers' debug switch, for a view never made"},
    };
    // Locals used after a loop that cannot have closed them, each with the reason.
    const struct {
        const char* file;
        const char* local; // "Function local after call"
        const char* reason;
    } allowed[] = {
        {"editing/find/TextFinderReplace.cpp", "CTextFinder::ReplaceAllAtOnce::lambda view after FindTarget",
         "the box shows only for a search that gave up, which stops there"},
        {"frame/documents/DocumentManager.cpp", "DocumentManager::ReadAgain doc after LoadTextView",
         "it answers true only while the document is open"},
        {"frame/documents/DocumentManager.cpp", "DocumentManager::CheckFilesChangedOutside doc after CloseDocument",
         "it answers 0 only while the document is still open"},
        {"FtpExplorer/ui/FTPDockerRemoteFiles.cpp", "CFTPDocker::DownloadFile open after ShowMessageText",
         "only compared with the document open at the file after the question, which is asked again unless it is the same"},
        {"FtpExplorer/ui/FTPDockerRemoteFiles.cpp", "CFTPDocker::SettleBeforeUpload saved after AwaitChangesAbove",
         "FollowSavedDocument looks it up among the open documents first and clears it once closed"},
        {"FtpExplorer/ui/FTPDockerRemoteFiles.cpp", "CFTPDocker::TryUploadSavedCopy saved after SettleBeforeUpload",
         "FollowSavedDocument looks it up among the open documents first and clears it once closed"},
        {"FtpExplorer/ui/FTPDockerRemoteFiles.cpp", "CFTPDocker::TryUploadSavedCopy saved after exec",
         "FollowSavedDocument looks it up among the open documents first and clears it once closed"},
        {"editing/find/TextReplaceDlg.cpp", "CTextReplaceDlg::ReplaceNext view after SaysReadOnly",
         "the box shows only when it answers true, and the command returns then"},
        {"editing/print/PrintJob.cpp", "CPrintJob::PrintDocument view after RefusedOutputFile",
         "the box shows only when it refuses the file, and nothing is printed then"},
        {"frame/MainFrame.cpp", "CMainFrame::RegisterHandlers::lambda doc after ReloadRefused",
         "the box shows only when it refuses, and nothing is reloaded then"},
        {"frame/commands/EditCommands.cpp", "RegisterEditCommands::lambda view after SaysReadOnly",
         "the box shows only when it answers true, and the command does nothing then"},
        {"frame/preview/HtmlPreview.cpp", "ShowHtmlPreview doc after Browser",
         "the box shows only when there is no browser, and the preview returns then"},
        {"frame/preview/HtmlPreview.cpp", "ShowHtmlPreview page after Browser",
         "the box shows only when there is no browser, and the preview returns then"},
        {"frame/preview/HtmlPreview.cpp", "ShowHtmlPreview doc after ShowCopy", "the browser is made by then (Browser above): no box shows"},
        {"frame/preview/HtmlPreview.cpp", "ShowHtmlPreview page after ShowCopy", "the browser is made by then (Browser above): no box shows"},
        {"panels/FileExplorer/FileExplorerDialog.cpp", "CFileExplorerDialog::LocateActiveFile doc after SelectPath",
         "the box shows only when it answers 0, and the function returns then"},
        {"core/textview/TextEditView.cpp", "CTextEditView::OnAttach this after ConnectNotifications",
         "it only connects the notices; their handlers run later"},
        {"core/textview/TextEditViewNotify.cpp", "CTextEditView::ConnectNotifications this after LambdaThatRunsALoop",
         "the lambdas are connected, not run, here"},
        {"core/textview/TextEditViewNotify.cpp", "CTextEditView::OnModified this after CheckLineLengths",
         "the break's box shows from a posted call that holds the view guarded, after this notice returned"},
        {"core/textview/TextEditViewNotify.cpp", "CTextEditView::Dispatch this after OnNotifyReflect",
         "its loops are posted or shown after the notice returned (the read-only notice, the long-line break)"},
        {"panels/TextClip/TextClipDocker.cpp", "CTextClipDocker::CTextClipDocker this after LambdaThatRunsALoop",
         "the tool bar's handler is connected, not run, here"},
    };
    // Panels whose member functions still use the panel after a loop of their own without seeing whether it is
    // still there: Reset Panel Layout and a panel's close button delete it, and either can be reached while the
    // loop runs (an accessibility action, a script, a second start). Each is to be held as the others are; the
    // list keeps a new class from joining them unseen, and a class leaves it once mended.
    const struct {
        const char* owner;
        const char* reason;
    } notHeldYet[] = {
        {"CFTPDocker", "its questions, menus and transfer waits run inside the panel's own functions"},
        {"CCodeLibDocker", "its snippet dialogs, questions and menu run inside the panel's own functions"},
    };
    const std::vector<ScannedSource> sources = ProgramCodeOnly();
    ASSERT_GT(sources.size(), 500U);
    QSet<QString> skipped;
    for (const auto& n : notCounted)
        skipped.insert(QString::fromLatin1(n.function));
    const LocalScan scan(sources, DerivedFrom(ClosingRoots(), BasesOf(sources)), skipped);

    QStringList unguarded;
    QSet<QString> seen;
    for (const LoopLocal& found : scan.Findings()) {
        const QString name = found.Name();
        const bool isAllowed = std::any_of(std::begin(allowed), std::end(allowed), [&](const auto& a) {
            return found.path == QLatin1String(a.file) && name == QLatin1String(a.local);
        });
        const bool pending = found.local == QLatin1String("this") && std::any_of(std::begin(notHeldYet), std::end(notHeldYet), [&](const auto& n) {
                                 return OwnerOf(found.function) == QLatin1String(n.owner);
                             });
        if (isAllowed)
            seen.insert(found.path + u' ' + name);
        else if (pending)
            seen.insert(OwnerOf(found.function));
        else
            unguarded << found.path + QStringLiteral(": ") + name;
    }
    EXPECT_TRUE(unguarded.isEmpty()) << "used after a nested loop without seeing its end (guard it with QPointer, HeldTextView "
                                        "or HeldDocument and check it, or ask for it again):\n"
                                     << unguarded.join(u'\n').toStdString();
    // A reason for a local or a function that is gone or renamed would let the next one in unseen.
    for (const auto& a : allowed)
        EXPECT_TRUE(seen.contains(QLatin1String(a.file) + u' ' + QLatin1String(a.local))) << a.file << " " << a.local;
    for (const auto& n : notHeldYet)
        EXPECT_TRUE(seen.contains(QLatin1String(n.owner))) << n.owner << " holds itself now: take it off the list";
    for (const auto& n : notCounted)
        EXPECT_TRUE(scan.Defines(QString::fromLatin1(n.function))) << n.function;
}

} // namespace LoopScan
