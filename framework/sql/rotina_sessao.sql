/* The routine (window) whose rights the session's rights functions answer for; NULL: the user's general rights. */
BEGIN OBRIX.PKG_OBRIX.SET_ROTINA(:rotina); END;
