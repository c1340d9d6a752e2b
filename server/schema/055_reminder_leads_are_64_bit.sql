-- Reminder leads are signed 64-bit numbers of minutes, as the app keeps
-- them; a class, event or exam with a large lead is stored as it is sent.
alter table public.classes alter column reminder_leads type bigint[];
alter table public.calendar_events alter column reminder_leads type bigint[];
alter table public.exams alter column reminder_leads type bigint[];
