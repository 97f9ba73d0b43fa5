// Query-string readers; a bad value is the caller's fault (422), not a
// reason to guess.
import { HttpError } from './http.mjs';

export function intParam(query, name, { min, max, fallback }) {
  const raw = query.get(name);
  if (raw === null || raw === '') return fallback;
  const value = Number(raw);
  if (!Number.isInteger(value) || value < min || value > max) {
    throw new HttpError(422, `Параметр «${name}» должен быть целым числом от ${min} до ${max}`);
  }
  return value;
}

export function boolParam(query, name, fallback) {
  const raw = query.get(name);
  if (raw === null || raw === '') return fallback;
  if (raw === 'true' || raw === '1') return true;
  if (raw === 'false' || raw === '0') return false;
  throw new HttpError(422, `Параметр «${name}» должен быть true или false`);
}

export function choiceParam(query, name, options) {
  const raw = query.get(name);
  if (raw === null || raw === '') return null;
  if (!options.includes(raw)) {
    throw new HttpError(
      422,
      `Параметр «${name}»: допустимо ${options.map((o) => `«${o}»`).join(', ')}`,
    );
  }
  return raw;
}
