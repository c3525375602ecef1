// The date box's logic without a widget: assigning the date within its bounds and the
// event around it, the month grid, the bars and keys that move the highlighted day, the
// typed text, the names in both languages.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/date_picker_model.h"
#include "core/lingua.h"

using namespace ambrix;
using Key = DatePickerModel::Key;

namespace {

constexpr Data kOggi = CreaData(2013, 6, 12);

struct Cambio {
    Data from, to, letta;  // letta: DateSelected as read during the event
};

// A box with today fixed at 12/06/2013 that records its events.
struct Box {
    DatePickerModel m{[] { return kOggi; }};
    std::vector<Cambio> cambi;
    Box() {
        m.onDateChanged = [this](const Data& f, const Data& t) {
            cambi.push_back({f, t, m.DateSelected()});
        };
    }
};

constexpr Data G(unsigned giorno, unsigned mese, int anno) {
    return CreaData(anno, mese, giorno);
}

}  // namespace

TEST(DatePickerModel, NewBoxHoldsTodayWithoutEvent) {
    Box b;
    EXPECT_EQ(b.m.DateSelected(), kOggi);
    EXPECT_TRUE(b.cambi.empty());
    EXPECT_EQ(b.m.FirstDayOfWeek(), 2);
    EXPECT_EQ(b.m.FormatDateSelected(), "12/06/2013");
}

TEST(DatePickerModel, AssigningClampsAndRaisesBeforeStoring) {
    Box b;
    b.m.SetDateMax(G(31, 12, 2010));
    // The wizard's windows start from a stored 01/01/2008; a different record date then
    // raises the change once, with the old date still readable.
    b.m.SetDateSelected(G(1, 1, 2008));
    b.cambi.clear();
    b.m.SetDateSelected(G(15, 3, 1947));
    ASSERT_EQ(b.cambi.size(), 1u);
    EXPECT_EQ(b.cambi[0].from, G(1, 1, 2008));
    EXPECT_EQ(b.cambi[0].to, G(15, 3, 1947));
    EXPECT_EQ(b.cambi[0].letta, G(1, 1, 2008));
    EXPECT_EQ(b.m.DateSelected(), G(15, 3, 1947));

    // After DateMax: DateMax, and the event says so.
    b.m.SetDateSelected(G(5, 5, 2020));
    EXPECT_EQ(b.cambi.back().to, G(31, 12, 2010));
    EXPECT_EQ(b.m.DateSelected(), G(31, 12, 2010));

    // The same day again: nothing.
    b.cambi.clear();
    b.m.SetDateSelected(G(31, 12, 2010));
    EXPECT_TRUE(b.cambi.empty());

    // 0 is today, clamped to the bounds.
    b.m.SetDateSelected(kDataZero);
    EXPECT_EQ(b.m.DateSelected(), G(31, 12, 2010));
    b.m.SetDateMax(kDataZero);
    EXPECT_EQ(b.m.DateMax(), kDatePickerMax);
    b.m.SetDateSelected(kDataZero);
    EXPECT_EQ(b.m.DateSelected(), kOggi);
}

TEST(DatePickerModel, CrossedAndNarrowedBounds) {
    Box b;
    b.m.SetDateSelected(G(1, 6, 2000));
    // Narrowing the bounds leaves the date outside them until its next write.
    b.m.SetDateMin(G(1, 1, 2005));
    EXPECT_EQ(b.m.DateSelected(), G(1, 6, 2000));
    b.m.SetDateMax(G(31, 12, 2003));
    // With DateMin after DateMax every write stores DateMin.
    for (Data v : {G(1, 1, 1990), G(1, 1, 2004), G(1, 1, 2030)}) {
        b.m.SetDateSelected(v);
        EXPECT_EQ(b.m.DateSelected(), G(1, 1, 2005));
    }
    b.m.SetDateMin(kDataZero);
    EXPECT_EQ(b.m.DateMin(), kDatePickerMin);
}

TEST(DatePickerModel, GridWithMondayFirst) {
    struct Caso {
        Data mese;
        int primaCella, ultimaCella;
    };
    for (Caso c : {Caso{G(10, 4, 2013), 0, 29}, Caso{G(10, 2, 2010), 0, 27},
                   Caso{G(10, 9, 2013), 6, 35}}) {
        for (bool vicini : {true, false}) {
            Box b;
            b.m.SetShowNonMonthDays(vicini);
            b.m.SetDateShown(c.mese);
            const auto g = b.m.Days();
            SCOPED_TRACE(FormatDate(c.mese, "mm/yyyy") + (vicini ? " with" : " without"));
            EXPECT_EQ(*g[static_cast<size_t>(c.primaCella)].date,
                      CreaData(static_cast<int>(c.mese.year()), static_cast<unsigned>(c.mese.month()), 1));
            EXPECT_FALSE(g[static_cast<size_t>(c.ultimaCella)].otherMonth);
            for (int i = 0; i < 42; ++i) {
                const bool fuori = i < c.primaCella || i > c.ultimaCella;
                const auto& cella = g[static_cast<size_t>(i)];
                EXPECT_EQ(cella.otherMonth, fuori) << i;
                EXPECT_EQ(cella.date.has_value(), vicini || !fuori) << i;
            }
            if (vicini) {
                // The neighbouring days run on from the month.
                EXPECT_EQ(*g[static_cast<size_t>(c.ultimaCella + 1)].date,
                          AddDays(*g[static_cast<size_t>(c.ultimaCella)].date, 1));
                if (c.primaCella > 0) EXPECT_EQ(*g[0].date, AddDays(*g[static_cast<size_t>(c.primaCella)].date, -c.primaCella));
            }
        }
    }
    // February 2010 ends on cell 27: March fills the last two rows.
    Box b;
    b.m.SetDateShown(G(1, 2, 2010));
    EXPECT_EQ(*b.m.Days()[28].date, G(1, 3, 2010));
    EXPECT_EQ(*b.m.Days()[41].date, G(14, 3, 2010));
}

TEST(DatePickerModel, GridMarksTodayAndHighlight) {
    Box b;
    b.m.SetDateHighlighted(G(20, 6, 2013));
    const auto g = b.m.Days();  // June 2013 starts on a Saturday: cell 5
    EXPECT_TRUE(g[5 + 11].today);
    EXPECT_FALSE(g[5 + 11].highlighted);
    EXPECT_TRUE(g[5 + 19].highlighted);
    b.m.SetDateHighlighted(kOggi);
    EXPECT_TRUE(b.m.Days()[5 + 11].highlighted);
}

TEST(DatePickerModel, FirstDayOfWeekRemainder) {
    struct Caso {
        int scritto, letto, colonna;  // colonna: weekday of the first column
    };
    for (Caso c : {Caso{2, 2, 2}, Caso{1, 1, 1}, Caso{7, 7, 7}, Caso{8, 1, 1}, Caso{14, 0, 2},
                   Caso{0, 0, 2}, Caso{9, 2, 2}}) {
        Box b;
        b.m.SetFirstDayOfWeek(c.scritto);
        EXPECT_EQ(b.m.FirstDayOfWeek(), c.letto) << c.scritto;
        EXPECT_EQ(b.m.EffectiveFirstDayOfWeek(), c.colonna) << c.scritto;
    }
    // 0 follows the locale.
    Box b;
    b.m.SetFirstDayOfWeek(0);
    b.m.SetLocaleFirstDayOfWeek(1);
    EXPECT_EQ(b.m.EffectiveFirstDayOfWeek(), 1);
    b.m.SetDateShown(G(1, 9, 2013));  // a Sunday
    EXPECT_EQ(*b.m.Days()[0].date, G(1, 9, 2013));
}

TEST(DatePickerModel, MonthAndYearBars) {
    struct Caso {
        const char* nome;
        Data da;
        int mesi, anni;
        Data a;
    };
    const Caso casi[] = {
        {"31 January to February", G(31, 1, 2013), 1, 0, G(28, 2, 2013)},
        {"31 January to February, leap year", G(31, 1, 2012), 1, 0, G(29, 2, 2012)},
        {"31 March to April", G(31, 3, 2013), 1, 0, G(30, 4, 2013)},
        {"back from January stays in the year", G(15, 1, 2013), -1, 0, G(15, 12, 2013)},
        {"on from December stays in the year", G(15, 12, 2013), 1, 0, G(15, 1, 2013)},
        {"29 February 2012 to 2013", G(29, 2, 2012), 0, 1, G(28, 2, 2013)},
        {"year back", G(10, 5, 2013), 0, -1, G(10, 5, 2012)},
    };
    for (const Caso& c : casi) {
        Box b;
        b.m.SetDateHighlighted(c.da);
        if (c.mesi) b.m.StepMonth(c.mesi);
        if (c.anni) b.m.StepYear(c.anni);
        EXPECT_EQ(b.m.DateHighlighted(), c.a) << c.nome;
        EXPECT_EQ(b.m.DateShown(), c.a) << c.nome;
    }
    // The year bar runs over the bounds' years; from outside them only towards them.
    Box b;
    b.m.SetDateMin(G(1, 1, 1900));
    b.m.SetDateMax(G(31, 12, 2013));
    b.m.SetDateHighlighted(G(1, 3, 2013));
    b.m.StepYear(1);
    EXPECT_EQ(b.m.DateHighlighted(), G(1, 3, 2013));
    b.m.SetDateHighlighted(G(1, 3, 2016));
    b.m.StepYear(1);
    EXPECT_EQ(b.m.DateHighlighted(), G(1, 3, 2016));
    b.m.StepYear(-1);
    EXPECT_EQ(b.m.DateHighlighted(), G(1, 3, 2015));
}

TEST(DatePickerModel, KeysMoveTheHighlight) {
    struct Caso {
        const char* nome;
        Data da;
        Key tasto;
        Data a;
    };
    const Caso casi[] = {
        {"Left", G(1, 3, 2012), Key::Left, G(29, 2, 2012)},
        {"Right", G(31, 12, 2013), Key::Right, G(1, 1, 2014)},
        {"Up", G(3, 1, 2013), Key::Up, G(27, 12, 2012)},
        {"Down on 28 December", G(28, 12, 2013), Key::Down, G(4, 1, 2014)},
        {"Page Down on 31 January", G(31, 1, 2013), Key::PageDown, G(28, 2, 2013)},
        {"Page Down on 31 January, leap year", G(31, 1, 2012), Key::PageDown, G(29, 2, 2012)},
        {"Page Up from January", G(31, 1, 2013), Key::PageUp, G(31, 12, 2012)},
        {"Page Up on 31 March", G(31, 3, 2013), Key::PageUp, G(28, 2, 2013)},
        {"Home", G(1, 1, 1950), Key::Home, kOggi},
    };
    for (const Caso& c : casi) {
        Box b;
        b.m.SetDateHighlighted(c.da);
        b.m.Move(c.tasto);
        EXPECT_EQ(b.m.DateHighlighted(), c.a) << c.nome;
        // The calendar follows the highlighted day into its month.
        EXPECT_EQ(b.m.DateShown(), c.a) << c.nome;
        EXPECT_TRUE(b.cambi.empty()) << c.nome;
    }
}

TEST(DatePickerModel, OggiShowsTodayAndKeepsTheHighlight) {
    Box b;
    b.m.SetDateSelected(G(15, 3, 1947));
    b.m.Open();
    b.m.ShowToday();
    EXPECT_EQ(b.m.DateShown(), kOggi);
    EXPECT_EQ(b.m.DateHighlighted(), G(15, 3, 1947));
    b.m.Take();
    EXPECT_EQ(b.m.DateSelected(), G(15, 3, 1947));
}

TEST(DatePickerModel, ClicksOnCells) {
    Box b;
    b.m.SetDateSelected(G(10, 2, 2010));
    b.m.Open();
    // A trailing cell of March moves the calendar to March with that day highlighted.
    b.m.ClickCell(30);
    EXPECT_EQ(b.m.DateHighlighted(), G(3, 3, 2010));
    EXPECT_EQ(static_cast<unsigned>(b.m.DateShown().month()), 3u);
    // Without neighbouring days an empty cell does nothing; taking gives the highlight.
    b.m.SetShowNonMonthDays(false);
    b.m.SetDateHighlighted(G(10, 2, 2010));
    b.m.ClickCell(40);
    EXPECT_EQ(b.m.DateHighlighted(), G(10, 2, 2010));
    b.m.Take();
    EXPECT_EQ(b.m.DateSelected(), G(10, 2, 2010));
    EXPECT_TRUE(b.cambi.size() == 1);  // only the first write
}

// A picked day outside the bounds is refused as a typed one is: the chosen date stays and
// nothing is raised. Only the program's own writes are clamped.
TEST(DatePickerModel, TakingADayOutsideTheBoundsIsRefused) {
    struct Caso {
        const char* nome;
        std::function<void(DatePickerModel&)> muovi;
        Data evidenziata;
        bool preso;
    };
    const Caso casi[] = {
        {"a month past the upper bound", [](DatePickerModel& m) { m.Move(Key::PageDown); },
         G(20, 1, 2014), false},
        {"a day past it",
         [](DatePickerModel& m) {
             for (int i = 0; i < 12; ++i) m.Move(Key::Right);
         },
         G(1, 1, 2014), false},
        {"the upper bound itself",
         [](DatePickerModel& m) {
             for (int i = 0; i < 11; ++i) m.Move(Key::Right);
         },
         G(31, 12, 2013), true},
        {"today, after a bound narrowed meanwhile",
         [](DatePickerModel& m) {
             m.SetDateMax(G(31, 12, 2012));
             m.Move(Key::Home);
         },
         kOggi, false},
        {"the lower bound itself", [](DatePickerModel& m) { m.SetDateHighlighted(G(1, 1, 1900)); },
         G(1, 1, 1900), true},
        {"a day before it",
         [](DatePickerModel& m) {
             m.SetDateHighlighted(G(1, 1, 1900));
             m.Move(Key::Left);
         },
         G(31, 12, 1899), false},
        {"a week before it",
         [](DatePickerModel& m) {
             m.SetDateHighlighted(G(5, 1, 1900));
             m.Move(Key::Up);
         },
         G(29, 12, 1899), false},
        {"a cell of the next month, beyond the bound", [](DatePickerModel& m) { m.ClickCell(40); },
         G(4, 1, 2014), false},
    };
    for (const Caso& c : casi) {
        Box b;
        b.m.SetDateMin(G(1, 1, 1900));
        b.m.SetDateMax(G(31, 12, 2013));
        b.m.SetDateSelected(G(20, 12, 2013));
        b.cambi.clear();
        b.m.Open();
        c.muovi(b.m);
        ASSERT_EQ(b.m.DateHighlighted(), c.evidenziata) << c.nome;
        const DatePickerModel::Commit esito = b.m.Take();
        EXPECT_EQ(esito.accepted, c.preso) << c.nome;
        EXPECT_EQ(b.m.DateSelected(), c.preso ? c.evidenziata : G(20, 12, 2013)) << c.nome;
        EXPECT_EQ(b.cambi.size(), c.preso && c.evidenziata != G(20, 12, 2013) ? 1u : 0u) << c.nome;
        EXPECT_EQ(esito.shown, FormatDate(b.m.DateSelected(), "dd/mm/yyyy")) << c.nome;
        if (c.preso)
            EXPECT_FALSE(esito.outOfRange) << c.nome;
        else
            EXPECT_EQ(esito.outOfRange, std::optional<Data>(c.evidenziata)) << c.nome;
    }
}

TEST(DatePickerModel, EscapeKeepsTheDate) {
    Box b;
    b.m.SetDateMax(G(31, 12, 2013));
    b.m.SetDateSelected(G(20, 12, 2013));
    b.m.Open();
    b.m.Move(Key::Right);
    b.m.Take();
    EXPECT_EQ(b.m.DateSelected(), G(21, 12, 2013));

    // Escape: nothing taken, the next opening highlights the chosen date again.
    b.m.Open();
    b.m.Move(Key::Up);
    b.m.Open();
    EXPECT_EQ(b.m.DateHighlighted(), G(21, 12, 2013));
    // A text that is no date, committed after an escaped move, is refused: the chosen date
    // stays, not the highlight the operator walked away from.
    b.m.Move(Key::Left);
    EXPECT_FALSE(b.m.CommitText("pippo").accepted);
    EXPECT_EQ(b.m.DateSelected(), G(21, 12, 2013));
    EXPECT_TRUE(b.cambi.size() == 2);  // the two takings only
}

TEST(DatePickerModel, CommitText) {
    struct Caso {
        const char* testo;
        bool preso;
        const char* mostrato;
        std::optional<Data> fuori = std::nullopt;  // refused as outside the bounds
    };
    const Caso casi[] = {
        {"15/03/1947", true, "15/03/1947"},
        {"1/2/2003", true, "01/02/2003"},
        {"15-03-47", true, "15/03/1947"},
        {"29/02/2008", true, "29/02/2008"},
        // The bounds themselves are allowed.
        {"31/12/2010", true, "31/12/2010"},
        {"01/01/1900", true, "01/01/1900"},
        // A real date outside the bounds is refused, not replaced by the bound.
        {"15/03/2012", false, "01/01/2008", G(15, 3, 2012)},
        {"01/01/2011", false, "01/01/2008", G(1, 1, 2011)},
        {"01/01/1850", false, "01/01/2008", G(1, 1, 1850)},
        {"31/12/1899", false, "01/01/2008", G(31, 12, 1899)},
        // Nothing typed keeps the date without a word.
        {"", true, "01/01/2008"},
        {"   ", true, "01/01/2008"},
        // Texts that are no date: refused, the date from before stays.
        {"31/02/2010", false, "01/01/2008"},
        {"30/02/2010", false, "01/01/2008"},
        {"29/02/2010", false, "01/01/2008"},
        {"00/01/2010", false, "01/01/2008"},
        {"32/13/2010", false, "01/01/2008"},
        {"15/13/2010", false, "01/01/2008"},
        {"ieri", false, "01/01/2008"},
        {"15/03/1947x", false, "01/01/2008"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        Box b;
        b.m.SetDateMin(G(1, 1, 1900));
        b.m.SetDateMax(G(31, 12, 2010));
        b.m.SetDateSelected(G(1, 1, 2008));
        // Moved and left without taking: a refusal keeps the chosen date, not this one.
        b.m.Open();
        b.m.Move(Key::Right);
        b.cambi.clear();
        const DatePickerModel::Commit esito = b.m.CommitText(c.testo);
        EXPECT_EQ(esito.accepted, c.preso);
        EXPECT_EQ(esito.shown, c.mostrato);
        EXPECT_EQ(b.m.FormatDateSelected(), c.mostrato);
        EXPECT_EQ(esito.outOfRange, c.fuori);
        if (!c.preso) {
            EXPECT_TRUE(b.cambi.empty());
        }
    }
    {
        // A date the program wrote before the bounds narrowed is no typing: leaving the box
        // with it keeps it without a word.
        Box b;
        b.m.SetDateSelected(G(1, 5, 2014));
        b.m.SetDateMax(G(31, 12, 2013));
        const DatePickerModel::Commit esito = b.m.CommitText("01/05/2014");
        EXPECT_TRUE(esito.accepted);
        EXPECT_EQ(b.m.DateSelected(), G(1, 5, 2014));
    }
    // A box showing its date in a pattern the reader does not know keeps it on leaving.
    Box b;
    b.m.SetDateFormat("d mmmm yyyy");
    b.m.SetDateSelected(G(5, 3, 2008));
    EXPECT_TRUE(b.m.CommitText(b.m.FormatDateSelected()).accepted);
    EXPECT_EQ(b.m.DateSelected(), G(5, 3, 2008));
    // The message names the text as it was typed.
    EXPECT_EQ(NotADateMessage("31/02/2013"), "\"31/02/2013\" non è una data.");
}

TEST(DatePickerModel, OutOfRangeMessageGivesTheBoundsInTheLanguage) {
    const auto salva = gblLingua;
    gblLingua = kItaliano;
    EXPECT_EQ(OutOfRangeMessage(G(1, 5, 2014), G(1, 1, 1601), G(31, 12, 2013), "dd/mm/yyyy"),
              "La data 01/05/2014 non è ammessa: deve essere compresa tra il 01/01/1601 e il "
              "31/12/2013.");
    gblLingua = kTedesco;
    EXPECT_EQ(OutOfRangeMessage(G(1, 1, 1850), G(1, 1, 1900), G(31, 12, 2010), "dd/mm/yyyy"),
              "Das Datum 01/01/1850 ist nicht zulässig: es muss zwischen dem 01/01/1900 und dem "
              "31/12/2010 liegen.");
    gblLingua = salva;
}

TEST(DatePickerModel, NamesFollowTheLanguage) {
    const auto salva = gblLingua;
    Box b;
    gblLingua = kItaliano;
    EXPECT_EQ(MonthName(3), "MARZO");
    EXPECT_EQ(b.m.DayNames()[0], "Lun");
    EXPECT_EQ(b.m.DayNames()[6], "Dom");
    b.m.SetShortDayNames(true);
    // Martedì and mercoledì share their letter.
    EXPECT_EQ(b.m.DayNames()[1], "M");
    EXPECT_EQ(b.m.DayNames()[2], "M");
    gblLingua = kTedesco;
    EXPECT_EQ(MonthName(3), "MÄRZ");
    EXPECT_EQ(b.m.DayNames()[0], "M");
    b.m.SetShortDayNames(false);
    EXPECT_EQ(b.m.DayNames()[0], "Mo");
    EXPECT_EQ(FormatDate(G(5, 3, 2013), "d mmmm yyyy"), "5 März 2013");
    gblLingua = salva;
    EXPECT_EQ(FormatDate(G(5, 3, 2013), ""), "05/03/2013");
    EXPECT_EQ(FormatDate(G(5, 3, 2013), "dd.mm.yy"), "05.03.13");
}

// The refusal of a text that is no date speaks the program's language, as the calendar does;
// a typed text that looks like a placeholder stays as typed.
TEST(DatePickerModel, TheRefusalFollowsTheLanguage) {
    const auto salva = gblLingua;
    struct Caso {
        const char* nome;
        std::int32_t lingua;
        const char* testo;
        const char* messaggio;
        const char* titolo;
    };
    const Caso casi[] = {
        {"Italian", kItaliano, "31/02/2013", "\"31/02/2013\" non è una data.", "Data"},
        {"German", kTedesco, "31/02/2013", "„31/02/2013“ ist kein Datum.", "Datum"},
        {"German, a per-cent sign typed", kTedesco, "%1%2", "„%1%2“ ist kein Datum.", "Datum"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        gblLingua = c.lingua;
        EXPECT_EQ(NotADateMessage(c.testo), c.messaggio);
        EXPECT_EQ(NotADateTitle(), c.titolo);
    }
    gblLingua = salva;
}
