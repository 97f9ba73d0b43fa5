// Field checks for request bodies. Each returns the value or throws a 422
// whose text names the field, so the page can show it as is.
import { HttpError } from './http.mjs';

const invalid = (text) => new HttpError(422, text);

export function text(body, key, { required = false, max = 100_000, allowNull = true } = {}) {
  const value = body[key];
  if (value === undefined || value === null) {
    if (required) throw invalid(`Не задано поле «${key}»`);
    if (value === null && !allowNull) throw invalid(`Поле «${key}» не может быть пустым`);
    return null;
  }
  if (typeof value !== 'string') throw invalid(`Поле «${key}» должно быть строкой`);
  if (required && value.trim() === '') throw invalid(`Поле «${key}» не может быть пустым`);
  if (value.length > max) throw invalid(`Поле «${key}» длиннее ${max} символов`);
  return value;
}

export function flag(body, key, fallback) {
  const value = body[key];
  if (value === undefined || value === null) {
    if (fallback === undefined) throw invalid(`Не задано поле «${key}»`);
    return fallback;
  }
  if (typeof value !== 'boolean') throw invalid(`Поле «${key}» должно быть true или false`);
  return value;
}

export function integer(body, key, { min, max, fallback } = {}) {
  const value = body[key];
  if (value === undefined || value === null) {
    if (fallback === undefined) throw invalid(`Не задано поле «${key}»`);
    return fallback;
  }
  if (!Number.isInteger(value) || value < min || value > max) {
    throw invalid(`Поле «${key}» должно быть целым числом от ${min} до ${max}`);
  }
  return value;
}

export function choice(body, key, options, fallback) {
  const value = body[key];
  if (value === undefined || value === null) {
    if (fallback === undefined) throw invalid(`Не задано поле «${key}»`);
    return fallback;
  }
  if (!options.includes(value)) {
    throw invalid(`Поле «${key}»: допустимо ${options.map((o) => `«${o}»`).join(', ')}`);
  }
  return value;
}

// RFC 3339 date-time with a zone, the only form the server stores.
const DATE_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:\d{2})$/i;

export function moment(body, key) {
  const value = body[key];
  if (value === undefined || value === null || value === '') return null;
  if (typeof value !== 'string' || !DATE_TIME.test(value) || Number.isNaN(Date.parse(value))) {
    throw invalid(`Поле «${key}» должно быть датой и временем (RFC 3339)`);
  }
  return Date.parse(value);
}

const ADDRESS = /^[^@\s,;<>"]+@[^@\s,;<>"]+\.[^@\s,;<>"]+$/;

export const isAddress = (value) => ADDRESS.test(value);

// Addresses as the page sends them in forms: joined by commas.
export function addressList(value, key, { required = false } = {}) {
  const list = (value ?? '')
    .split(/[,;]/)
    .map((part) => part.trim().toLowerCase())
    .filter(Boolean);
  const bad = list.find((address) => !isAddress(address));
  if (bad) throw invalid(`Неверный адрес в поле «${key}»: ${bad}`);
  if (required && list.length === 0) throw invalid('Нужен хотя бы один адресат');
  return [...new Set(list)];
}
