// Reads a moment written in Russian words, as users type deadlines and
// reminders: "завтра утром", "через 2 часа", "до пятницы", "24 сентября в 15:30".
import { MINUTE, HOUR, addDays, at, startOfDay } from './time.mjs';

const NUMBERS = {
  один: 1,
  одну: 1,
  одна: 1,
  два: 2,
  две: 2,
  три: 3,
  четыре: 4,
  пять: 5,
  шесть: 6,
  семь: 7,
  восемь: 8,
  девять: 9,
  десять: 10,
  пятнадцать: 15,
  двадцать: 20,
  тридцать: 30,
  сорок: 40,
  пару: 2,
};

const MONTHS = [
  'январ',
  'феврал',
  'март',
  'апрел',
  'ма',
  'июн',
  'июл',
  'август',
  'сентябр',
  'октябр',
  'ноябр',
  'декабр',
];

// Weekday stems in JavaScript order (Sunday is 0).
const WEEKDAYS = [
  /^воскресень/,
  /^понедельник/,
  /^вторник/,
  /^сред/,
  /^четверг/,
  /^пятниц/,
  /^суббот/,
];

const PARTS_OF_DAY = [
  [/утр/, 9],
  [/(днём|днем|обед)/, 13],
  [/вечер/, 19],
  [/ноч/, 22],
];

function number(token) {
  if (/^\d+$/.test(token)) return Number(token);
  return NUMBERS[token] ?? null;
}

function monthIndex(word) {
  if (/^ма[яй]$/.test(word)) return 4;
  return MONTHS.findIndex((stem, i) => i !== 4 && word.startsWith(stem));
}

// "15:30" anywhere; "в 15.30" and "к 9" only after a preposition, so that
// a date such as "12.09" is not read as a time.
function clock(text) {
  const m =
    /(?:^|\s|[вк])(\d{1,2}):(\d{2})/.exec(text) ??
    /(?:^|\s)(?:в|к)\s+(\d{1,2})(?:\.(\d{2}))?(?:\s*(?:час\S*|ч\b)|\s*$|\s)/.exec(text);
  if (!m) return null;
  const hours = Number(m[1]);
  const minutes = m[2] ? Number(m[2]) : 0;
  if (hours > 23 || minutes > 59) return null;
  return { hours, minutes };
}

function relative(text, now) {
  const m =
    /через\s+(?:(\S+)\s+)?(минут\S*|мин\b|полчаса|час\S*|ч\b|дн\S*|день|недел\S*|месяц\S*)/.exec(
      text,
    );
  if (!m) return null;
  if (m[2] === 'полчаса') return now + 30 * MINUTE;
  const count = m[1] === undefined ? 1 : number(m[1]);
  if (count === null) return null;
  const unit = m[2];
  if (unit.startsWith('мин')) return now + count * MINUTE;
  if (unit.startsWith('час') || unit === 'ч') return now + count * HOUR;
  if (unit.startsWith('нед')) return addDays(now, 7 * count);
  if (unit.startsWith('месяц')) {
    const d = new Date(now);
    d.setMonth(d.getMonth() + count);
    return d.getTime();
  }
  return addDays(now, count);
}

function day(text, now) {
  const today = startOfDay(now);
  if (/послезавтра/.test(text)) return addDays(today, 2);
  if (/завтра/.test(text)) return addDays(today, 1);
  if (/сегодня/.test(text)) return today;
  if (/следующ\S* недел/.test(text)) {
    const weekday = new Date(today).getDay();
    return addDays(today, (8 - weekday) % 7 || 7);
  }
  if (/кон\S* недели/.test(text)) {
    const weekday = new Date(today).getDay();
    return addDays(today, (5 - weekday + 7) % 7);
  }
  if (/кон\S* месяца/.test(text)) {
    const d = new Date(today);
    return new Date(d.getFullYear(), d.getMonth() + 1, 0).getTime();
  }
  const isoDay = /(\d{4})-(\d{2})-(\d{2})/.exec(text);
  if (isoDay)
    return new Date(Number(isoDay[1]), Number(isoDay[2]) - 1, Number(isoDay[3])).getTime();
  const dotted = /(?:^|\s)(\d{1,2})\.(\d{1,2})(?:\.(\d{4}))?(?=\s|$)/.exec(text);
  if (dotted) return calendarDay(Number(dotted[1]), Number(dotted[2]) - 1, dotted[3], today);
  const named = /(\d{1,2})\s+([а-яё]+)(?:\s+(\d{4}))?/.exec(text);
  if (named) {
    const month = monthIndex(named[2]);
    if (month >= 0) return calendarDay(Number(named[1]), month, named[3], today);
  }
  for (const word of text.split(/\s+/)) {
    const weekday = WEEKDAYS.findIndex((stem) => stem.test(word));
    if (weekday >= 0) {
      const ahead = (weekday - new Date(today).getDay() + 7) % 7 || 7;
      return addDays(today, ahead);
    }
  }
  return null;
}

// A date without a year is this year's, unless it lies well in the past:
// "15 января" said in December means the coming January.
function calendarDay(date, month, year, today) {
  const thisYear = new Date(today).getFullYear();
  const make = (y) => new Date(y, month, date).getTime();
  const candidate = make(year ? Number(year) : thisYear);
  const check = new Date(candidate);
  if (check.getMonth() !== month || check.getDate() !== date) return null;
  if (!year && candidate < addDays(today, -60)) return make(thisYear + 1);
  return candidate;
}

// Returns Unix milliseconds, or null when the words name no moment.
// `defaultHour` is used when a day is named without a time of day.
export function parseWhen(words, now, { defaultHour = 9 } = {}) {
  const text = String(words ?? '')
    .toLowerCase()
    .replace(/ё/g, 'е')
    .replace(/\s+/g, ' ')
    .trim();
  if (!text) return null;
  const moved = relative(text, now);
  if (moved !== null) return moved;
  const time = clock(text);
  const part = PARTS_OF_DAY.find(([pattern]) => pattern.test(text));
  const base = day(text, now);
  if (base === null) {
    if (time) {
      const today = at(now, time.hours, time.minutes);
      return today > now ? today : at(addDays(now, 1), time.hours, time.minutes);
    }
    if (part) {
      const today = at(now, part[1]);
      return today > now ? today : at(addDays(now, 1), part[1]);
    }
    return null;
  }
  if (time) return at(base, time.hours, time.minutes);
  return at(base, part ? part[1] : defaultHour);
}
