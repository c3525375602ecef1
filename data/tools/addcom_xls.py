#!/usr/bin/python3
"""Writes the stored spreadsheets AddCom2011.xls, AddCom2012.xls and AddCom2013.xls: the
municipal surtax of every municipality for one year, as the Finance Department's list of that
year gives it (the rate, the brackets with their text, the exemption with its text and its
threshold), beside the rates the program applies in its calculation.

The result window sends the operator here when a municipality has several rates by income
brackets: the program applies one rate (the ordinary one) and the sheet shows the others.

The rows come from data/reference/addcom/addcom_2006_2015.csv (the lists, normalised) and
from data/tables/Tabella_Comuni.csv and Tabella_Province.csv (derived by ambrix-refgen). The
program keeps these documents in the legacy binary spreadsheet format (compound file), which
it extracts by its signature; Debian's python3-xlwt writes that format. Run it at
data-preparation time after the tables change, and commit its output under data/templates/:

    sudo apt-get install --no-install-recommends python3-xlwt
    /usr/bin/python3 data/tools/addcom_xls.py

The build and the tests never run it.
"""
import csv
import os
import sys

import xlwt

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')

STATI = {
    'non_deliberata': 'Nessuna addizionale',
    'aliquota_unica': 'Aliquota unica',
    'esenzione+aliquota_unica': 'Aliquota unica con esenzione',
    'scaglioni': 'Aliquote per scaglioni',
    'esenzione+scaglioni': 'Aliquote per scaglioni con esenzione',
}


def read_table(name):
    with open(os.path.join(DATA, 'tables', name), encoding='utf-8', newline='') as f:
        return list(csv.DictReader(line for line in f if not line.startswith('#')))


def read_lists():
    path = os.path.join(DATA, 'reference', 'addcom', 'addcom_2006_2015.csv')
    with open(path, encoding='utf-8', newline='') as f:
        out = {}
        for r in csv.DictReader(f):
            out[(int(r['anno']), r['codice_catastale'])] = r
        return out


def number(text):
    return None if text is None or text == '' else float(text)


def euro(v):
    s = '{:,.2f}'.format(v)
    return s.replace(',', 'X').replace('.', ',').replace('X', '.')


def percent(text):
    return text.replace('.', ',') + ' %'


def applied(c, suffix):
    """The rate and the exemption the calculation uses from a set of columns, as text."""
    rate = number(c['Aliquota' + suffix])
    band = number(c['EsenzioneFascia' + suffix])
    below = number(c['EsenzioneAliquota' + suffix])
    if rate is None:
        return 'non nota'
    text = percent(c['Aliquota' + suffix])
    if band is None or below is None:
        return text + ', esenzione non nota'
    if band > 0:
        text += ' da %s (sotto: %s)' % (euro(band), percent(c['EsenzioneAliquota' + suffix]))
    return text


def brackets(text):
    """"0.4: text | 0.5: text" -> one bracket a line, the rate written as the lists write it."""
    if not text:
        return ''
    lines = []
    for part in text.split(' | '):
        rate, _, rest = part.partition(': ')
        lines.append('%s: %s' % (percent(rate), rest) if rest else part)
    return '\n'.join(lines)


def positive_rates(row):
    """The rates above 0 of a row's brackets (lines at 0 are exemptions)."""
    return [float(rate) for rate, _, _ in (p.partition(': ') for p in row['scaglioni'].split(' | '))
            if number(rate)]


def ordinary(row):
    """The one rate the calculation applies for brackets: the one labelled ordinary, else the
    lowest above 0 (the lowest taxed bracket); None when the list gives no rate above 0."""
    parts = [p.partition(': ') for p in row['scaglioni'].split(' | ')]
    for rate, _, text in parts:
        if text.strip().upper() == 'ALIQUOTA ORDINARIA':
            return float(rate)
    rates = positive_rates(row)
    return min(rates) if rates else None


def write_year(year, comuni, province, lists):
    title = xlwt.easyxf('font: bold on, height 280')
    bold = xlwt.easyxf('font: bold on')
    header = xlwt.easyxf('font: bold on; pattern: pattern solid, fore_colour pale_blue; '
                         'borders: bottom thin; align: wrap on, vert top')
    note = xlwt.easyxf('font: italic on, colour grey50')
    wrap = xlwt.easyxf('align: wrap on, vert top')
    top = xlwt.easyxf('align: vert top')
    rate_style = xlwt.easyxf('align: vert top', num_format_str='0.00##')
    money = xlwt.easyxf('align: vert top', num_format_str='#,##0.00')

    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Add. Com. %d' % year)
    ws.write(0, 0, "Addizionale comunale all'IRPEF %d" % year, title)
    ws.write(1, 0, "Elenco del Dipartimento delle Finanze per l'anno %d: aliquote, scaglioni ed "
                   "esenzioni deliberati da ogni comune." % year)
    ws.write(2, 0, 'Dove un comune ha più aliquote per scaglioni il calcolo applica quella '
                   'ordinaria (colonna "Aliquota"): verificare qui lo scaglione della persona.',
             bold)
    if year <= 2012:
        ws.write(3, 0, "Il calcolo usa il saldo %d nell'anno %d; l'acconto %d (30 %%) è "
                       "all'aliquota del %d se la delibera è stata pubblicata in tempo, "
                       "altrimenti a quella del %d." % (year, year + 1, year, year, year - 1),
                 note)
    else:
        ws.write(3, 0, "L'acconto %d (30 %%) è all'aliquota del %d se la delibera è stata "
                       "pubblicata entro il 20 dicembre %d, altrimenti a quella del %d."
                       % (year, year, year - 1, year - 1), note)
    heads = ['Codice catastale', 'Comune', 'Provincia', 'Regione', 'Situazione',
             'Aliquota %', 'Scaglioni', 'Esenzione (testo pubblicato)', 'Soglia di esenzione',
             'Più aliquote', 'Delibera', 'Pubblicata il']
    widths = [10, 30, 9, 18, 22, 10, 60, 60, 18, 8, 18, 12]
    if year <= 2012:
        heads.append('Calcolo: saldo %d' % year)
        widths.append(28)
    heads.append('Calcolo: acconto %d' % year)
    widths.append(28)
    heads.append('Note')
    widths.append(30)
    first = 5
    for i, (h, w) in enumerate(zip(heads, widths)):
        ws.write(first, i, h, header)
        ws.col(i).width = w * 256

    listed = 0
    for r, c in enumerate(comuni, start=first + 1):
        row = lists.get((year, c['ID_Comune']))
        col = 0

        def put(value, style=top):
            nonlocal col
            if value is not None and value != '':
                ws.write(r, col, value, style)
            col += 1

        put(c['ID_Comune'])
        put(c['Nome'])
        put(c['ID_Provincia'])
        put(province.get(c['ID_Provincia'], ''))
        notes = []
        if row is None:
            for _ in range(8):
                put(None)
            notes.append("nessuna riga nell'elenco dell'anno")
        else:
            listed += 1
            state = row['stato']
            # Brackets only where the list gives two rates or more: lines at 0 are exemptions,
            # so one rate beside them is a single rate with exemptions.
            taxed = len(positive_rates(row)) if 'scaglioni' in state else 0
            multi = taxed >= 2
            # A row that only adds an exemption, with no rate above 0 (a single rate of 0, or
            # brackets that are all exemptions), leaves the rate of the year before in force.
            only_exemptions = (('scaglioni' in state and taxed == 0) or
                               (state == 'esenzione+aliquota_unica' and not number(row['aliquota'])))
            if only_exemptions:
                put('Solo esenzioni')
            elif taxed == 1:
                put(STATI['esenzione+aliquota_unica'])
            else:
                put(STATI.get(state, state))
            if state == 'non_deliberata':
                put(0.0, rate_style)
            elif multi:
                put(ordinary(row), rate_style)
                notes.append('aliquota ordinaria (quella che il calcolo applica)')
            elif taxed == 1:
                put(positive_rates(row)[0], rate_style)
            elif only_exemptions:
                put(None)
                notes.append("l'elenco dà solo esenzioni: resta l'aliquota dell'anno prima")
            else:
                put(number(row['aliquota']), rate_style)
            put(brackets(row['scaglioni']), wrap)
            put(row['testo_esenzione'], wrap)
            threshold = number(row['soglia_esenzione']) or number(row['esenzione_dedotta_soglia'])
            if threshold is not None:
                word = 'sotto' if row['soglia_confronto'] == 'lt' else 'fino a'
                put('%s %s' % (word, euro(threshold)))
            else:
                put(None)
            if row['esenzione_condizionata'] == 'si':
                notes.append('esenzione con altre condizioni: il calcolo ne usa la soglia')
            if row['esenzione_dedotta_soglia']:
                notes.append('soglia della stessa delibera nell\'elenco 2010')
            put('sì' if multi else '')
            delibera = ' del '.join(x for x in (row['numero_delibera'], row['data_delibera']) if x)
            put(delibera)
            put(row['data_pubblicazione'])
        if c['MultiAliquota'] == '1' and (row is None or 'scaglioni' not in row['stato']):
            notes.append("il calcolo usa aliquote per scaglioni di un altro anno: vedere il "
                         "foglio dell'anno prima")
        if year <= 2012:
            put(applied(c, str(year)))
        put(applied(c, '%da' % year))
        put('; '.join(notes))
    ws.set_panes_frozen(True)
    ws.set_horz_split_pos(first + 1)
    out = os.path.join(DATA, 'templates', 'AddCom%d.xls' % year)
    wb.save(out)
    print('Scritto', out, '(%d comuni, %d nell\'elenco)' % (len(comuni), listed))


def main():
    comuni = sorted(read_table('Tabella_Comuni.csv'), key=lambda c: (c['Nome'], c['ID_Comune']))
    province = {p['ID_Provincia']: p['Regione'] for p in read_table('Tabella_Province.csv')}
    lists = read_lists()
    for year in (2011, 2012, 2013):
        write_year(year, comuni, province, lists)


if __name__ == '__main__':
    sys.exit(main())
