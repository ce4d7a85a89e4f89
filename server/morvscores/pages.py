# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The pages: the home page, the table of scores in HTML and in JSON.

Every text that comes from a player goes through html.escape; the pages load
nothing from elsewhere (their style is inline). The table shows the verified
scores unless asked for all (&all), and marks each row with its status and
the address of its replay.
"""

import html
import json

TABLE_PATH = "/cgi/version.pl?prg=MorvWorld&show&type=0"
JSON_PATH = "/scores.json"

STYLE = """
:root { color-scheme: dark; }
* { box-sizing: border-box; }
html { background: #0d1033; }
body { margin: 0; font: 17px/1.5 "DejaVu Sans", Verdana, sans-serif; color: #f4f1ff;
  background: radial-gradient(ellipse 700px 320px at 50% 0, #3b2a8c, rgba(13, 16, 51, 0)) no-repeat; }
main { max-width: 960px; margin: 0 auto; padding: 24px 20px 48px; }
header { text-align: center; padding: 20px 0 8px; }
h1 { margin: 0; font-size: 44px; letter-spacing: 2px; color: #ffd84a;
  text-shadow: 0 3px 0 #b4471d, 0 6px 14px rgba(0,0,0,.6); }
h1 small { display: block; font-size: 18px; letter-spacing: 1px; color: #9fe3ff; text-shadow: none; }
h2 { color: #ffd84a; font-size: 22px; margin: 0 0 10px; }
section { background: rgba(20, 24, 70, .82); border: 2px solid #2d3a8f; border-radius: 14px;
  padding: 16px 22px; margin: 18px 0; box-shadow: 0 6px 20px rgba(0,0,0,.35); }
a { color: #7fe0ff; }
a.button { display: inline-block; padding: 10px 22px; border-radius: 24px; font-weight: bold;
  color: #2a1200; background: linear-gradient(#ffe27a, #ffb830); text-decoration: none;
  border: 2px solid #8a4b00; }
a.button:hover, a.button:focus { background: linear-gradient(#fff0a8, #ffc94d); }
.center { text-align: center; }
kbd { display: inline-block; min-width: 1.8em; padding: 0 6px; border-radius: 5px; text-align: center;
  background: #f4f1ff; color: #141a4d; border-bottom: 3px solid #8d8ab3; font-weight: bold; }
ul.keys { list-style: none; padding: 0; margin: 0; }
ul.keys li { margin: 6px 0; }
table { width: 100%; border-collapse: collapse; font-variant-numeric: tabular-nums; }
caption { caption-side: top; text-align: left; color: #9fe3ff; padding-bottom: 8px; }
th { text-align: left; color: #2a1200; background: #ffc94d; padding: 7px 10px; }
td { padding: 6px 10px; border-bottom: 1px solid #2d3a8f; overflow-wrap: anywhere; }
tbody tr:nth-child(even) { background: rgba(255, 255, 255, .04); }
th:nth-child(1), td:nth-child(1), th:nth-child(3), td:nth-child(3) { text-align: right; }
td:nth-child(1) { color: #9fe3ff; width: 4.5em; }
td:nth-child(3) { color: #ffd84a; font-weight: bold; white-space: nowrap; overflow-wrap: normal; }
td:nth-child(5) { color: #b9b5da; white-space: nowrap; overflow-wrap: normal; }
td:nth-child(6) { white-space: nowrap; overflow-wrap: normal; font-size: 15px; }
tbody.first tr:nth-child(-n+3) td:nth-child(2) { font-weight: bold; }
.mark { display: inline-block; padding: 0 7px; border-radius: 9px; font-weight: bold; }
.mark.verified { color: #0c2a10; background: #7fe08a; }
.mark.unverified { color: #3a2a00; background: #e8d27a; }
.mark.rejected { color: #fff; background: #c2413a; }
a.replay, a.play { margin-left: 6px; }
nav.view { margin: 0 0 10px; }
nav.pages { display: flex; justify-content: space-between; align-items: center; gap: 12px;
  margin-top: 14px; flex-wrap: wrap; }
nav.pages span.off { color: #6d6a99; }
footer { text-align: center; color: #8d8ab3; font-size: 14px; }
@media (min-width: 1000px) {
  td:nth-child(2), td:nth-child(4) { white-space: nowrap; overflow-wrap: normal; }
}
@media (max-width: 600px) {
  main { padding: 12px 8px 32px; }
  h1 { font-size: 34px; }
  section { padding: 12px 10px; }
  /* Each row becomes three lines beside its rank: name and score; country
     and date; the mark and the replay. */
  thead { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); }
  table, tbody, td, caption { display: block; }
  tr { display: grid; grid-template-columns: 2.4em minmax(0, 1fr) auto; column-gap: 10px;
    padding: 6px 4px; border-bottom: 1px solid #2d3a8f; }
  td { padding: 0; border: none; width: auto; }
  td:nth-child(1) { width: auto; grid-row: 1 / 4; align-self: center; }
  td:nth-child(2) { grid-row: 1; grid-column: 2; }
  td:nth-child(3) { grid-row: 1; grid-column: 3; }
  td:nth-child(4) { grid-row: 2; grid-column: 2; color: #b9b5da; font-size: 15px; }
  td:nth-child(5) { grid-row: 2; grid-column: 3; font-size: 15px; text-align: right; }
  td:nth-child(6) { grid-row: 3; grid-column: 2 / 4; text-align: right; font-size: 14px; }
  td:nth-child(6):empty { display: none; }
}
"""

MARKS = {
    "verified": ("\u2713 verified", "its replay plays to this score"),
    "unverified": ("unverified", "no replay checked yet"),
    "rejected": ("\u2717 rejected", "its replay does not play to this score"),
}

# Phrases of the home page; kept here so that the page reads as one text.
ABOUT = (
    "Morv World is an arcade platform game. You steer a cosmonaut with a jet pack over "
    "a scrolling field of platforms. Every level holds hedgehogs, caterpillars, fish and "
    "snails: collect them, lead them in a chain to the demutator of their kind and "
    "deliver them there for points. Enemies patrol the platforms, eat your creatures and "
    "catch you; land on them to get rid of them. Pick-ups give or take points, add a "
    "life, stop the level clock or freeze the enemies."
)
KEYS = [
    ("&larr; &rarr;", "run left and right"),
    ("&uarr;", "fire the jet pack: jump"),
    ("&darr;", "drop faster"),
    ("Pause", "pause the game"),
    ("Esc", "leave the game or go back in the menus"),
]


def _document(title, body):
    return "\n".join([
        "<!DOCTYPE html>",
        '<html lang="en">',
        "<head>",
        '<meta charset="utf-8">',
        '<meta name="viewport" content="width=device-width, initial-scale=1">',
        "<title>%s</title>" % html.escape(title),
        "<style>%s</style>" % STYLE,
        "</head>",
        "<body>",
        "<main>",
        body,
        "</main>",
        "</body>",
        "</html>",
        "",
    ])


def _header(subtitle):
    return ('<header><h1>Morv World<small>%s</small></h1></header>' % html.escape(subtitle))


def replay_path(replay_id):
    return "/replays/%d.mwrp" % replay_id


def play_path(replay_id):
    """The web version's page that plays the replay (play.py)."""
    return "/play/?replay=%d" % replay_id


def _mark(row):
    text, title = MARKS.get(row.status, MARKS["unverified"])
    cell = '<span class="mark %s" title="%s">%s</span>' % (
        html.escape(row.status), html.escape(title), html.escape(text))
    if row.replay_id is not None:
        cell += ' <a class="replay" href="%s" download>replay</a>' % replay_path(row.replay_id)
        cell += ' <a class="play" href="%s">play</a>' % play_path(row.replay_id)
    return cell


def _rows_html(rows, first_rank):
    lines = []
    for rank, row in enumerate(rows, first_rank):
        lines.append("<tr><td>%d</td><td>%s</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>"
                     % (rank, html.escape(row.name), row.score, html.escape(row.country),
                        html.escape(row.date), _mark(row)))
    return lines


def _table(rows, first_rank, caption):
    parts = ["<table>", "<caption>%s</caption>" % html.escape(caption),
             "<thead><tr><th>Rank</th><th>Name</th><th>Score</th><th>Country</th>"
             "<th>Date</th><th>Check</th></tr></thead>",
             '<tbody class="first">' if first_rank == 1 else "<tbody>"]
    parts += _rows_html(rows, first_rank)
    parts += ["</tbody>", "</table>"]
    return "\n".join(parts)


def home_page(top_rows):
    """What the game is, how to play it, the best few scores and the way to the table."""
    keys = "\n".join('<li><kbd>%s</kbd> %s</li>' % (k, html.escape(what)) for k, what in KEYS)
    if top_rows:
        best = _table(top_rows, 1, "The best %d verified so far" % len(top_rows))
    else:
        best = "<p>No verified scores yet: be the first on the table.</p>"
    body = "\n".join([
        _header("a cosmonaut, a jet pack and a chain of creatures"),
        '<section><h2>The game</h2><p>%s</p></section>' % html.escape(ABOUT),
        '<section><h2>How to play</h2>',
        '<ul class="keys">', keys, "</ul>",
        "<p>A level is done when every creature has left the field. Running out of time, "
        "falling off the field or being caught costs a life. When the last life is gone, a "
        "good score enters your own top ten, and the game offers to send it to the "
        "world&rsquo;s table.</p></section>",
        '<section><h2>World&rsquo;s high scores</h2>', best,
        '<p class="center"><a class="button" href="%s">See the whole table</a></p>'
        % html.escape(TABLE_PATH),
        "</section>",
        '<footer><p>The table as data: <a href="%s">%s</a></p></footer>'
        % (JSON_PATH, JSON_PATH),
    ])
    return _document("Morv World", body)


def page_count(total, per_page):
    return max(1, -(-total // per_page))


def table_page(rows, page, per_page, total, show_all=False):
    """One page of the table; pages after the first carry &page=N, the view of
    every row &all."""
    pages = page_count(total, per_page)
    first = (page - 1) * per_page + 1
    view = "&all" if show_all else ""

    def link(n, text):
        href = TABLE_PATH + view + ("" if n == 1 else "&page=%d" % n)
        return '<a href="%s">%s</a>' % (html.escape(href), text)

    prev = link(page - 1, "&larr; Places %d&ndash;%d" % (first - per_page, first - 1)) \
        if page > 1 else '<span class="off">&larr; Previous</span>'
    nxt = link(page + 1, "Places %d&ndash;%d &rarr;" % (first + per_page, min(total, first + 2 * per_page - 1))) \
        if page < pages else '<span class="off">Next &rarr;</span>'
    kind = "" if show_all else " verified"
    if rows:
        caption = "Places %d to %d of %d%s scores" % (first, first + len(rows) - 1, total, kind)
        table = _table(rows, first, caption)
    else:
        table = "<p>No%s scores yet.</p>" % kind
    if show_all:
        switch = ('Every score sent, with its check. <a href="%s">Show the verified scores only</a>'
                  % html.escape(TABLE_PATH))
    else:
        switch = ('Scores whose replay the server played again. <a href="%s">Show all scores</a> '
                  '(unverified and rejected marked)' % html.escape(TABLE_PATH + "&all"))
    json_query = "&".join(([] if page == 1 else ["page=%d" % page]) + (["all"] if show_all else []))
    body = "\n".join([
        _header("World\u2019s high scores"),
        "<section>", '<nav class="view">%s</nav>' % switch, table,
        '<nav class="pages" aria-label="Pages">%s<span>Page %d of %d</span>%s</nav>'
        % (prev, page, pages, nxt),
        "</section>",
        '<footer><p><a href="/">About the game</a> &middot; <a href="%s">This table as data</a></p></footer>'
        % html.escape(JSON_PATH + ("?" + json_query if json_query else "")),
    ])
    return _document("Morv World \u2013 world\u2019s high scores", body)


def _entry(rank, row):
    entry = {"rank": rank, "name": row.name, "score": row.score, "country": row.country,
             "date": row.date, "verified": row.status == "verified", "status": row.status}
    if row.replay_id is not None:
        entry["replay"] = replay_path(row.replay_id)
    return entry


def table_json(rows, page, per_page, total, show_all=False):
    first = (page - 1) * per_page + 1
    return json.dumps({
        "page": page,
        "per_page": per_page,
        "pages": page_count(total, per_page),
        "total": total,
        "all": show_all,
        "scores": [_entry(rank, r) for rank, r in enumerate(rows, first)],
    }, ensure_ascii=False)


def message_page(title, text):
    body = "\n".join([_header(title), "<section><p>%s</p>" % html.escape(text),
                      '<p><a href="/">Home page</a></p></section>'])
    return _document("Morv World - " + title, body)
