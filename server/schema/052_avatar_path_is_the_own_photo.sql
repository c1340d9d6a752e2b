-- A profile's photo is the user's own object, "<lower-case id>/avatar.jpg",
-- or none: the path travels into friends' lists and, signed, into chat
-- pushes, so naming anyone else's object would hand that photo out.
update public.profiles set avatar_path = null
 where avatar_path is distinct from lower(id::text) || '/avatar.jpg' and avatar_path is not null;
alter table public.profiles add constraint profiles_own_avatar_path
  check (avatar_path is null or avatar_path = lower(id::text) || '/avatar.jpg');

-- Chat pushes already queued keep a photo only when it is their sender's own.
update public.push_outbox set avatar_path = null
 where avatar_path is distinct from lower(notification ->> 'sender_id') || '/avatar.jpg' and avatar_path is not null;
